// The noting half of the owner of a run's outputs; the removal is in the header, for the signal
// handlers' sake.
#include "fileio/run_outputs.h"

#include <memory>

namespace kelvara {

namespace {
std::atomic<RunOutputs*> g_current{nullptr};
}  // namespace

RunOutputs::~RunOutputs() {
  for (Node* node = first_.load(); node != nullptr;) {
    Node* next = node->next.load();
    delete node;
    node = next;
  }
}

void RunOutputs::NoteOpened(const std::string& path, os::FileHandle file) {
  auto entry = std::make_unique<Node>();
  if (!os::RecordOutput(path, file, entry->record)) return;
  Node*& byPath = byPath_[path];
  // A path whose earlier node is already kGone, say discarded and then opened again, gets a fresh
  // node even for the same file id, so the new output can be removed too.
  if (byPath != nullptr && byPath->record.id == entry->record.id && byPath->state.load() == kNoted) return;
  entry->shown = show_ != nullptr ? show_(path) : path;
  Node* node = entry.release();
  byPath = node;
  if (last_ == nullptr) {
    // This store publishes the node to a signal handler walking the list, so `record` and `shown`
    // must be filled in before it.
    first_.store(node);
  } else {
    last_->next.store(node);
  }
  last_ = node;
}

void RunOutputs::NoteDiscarded(const std::string& path, bool emptied) {
  const auto found = byPath_.find(path);
  if (found == byPath_.end()) return;
  Node& node = *found->second;
  int noted = kNoted;
  // Succeeds only from kNoted: an output that a clean-up has claimed or finished is not marked, or
  // it could be reported twice.
  if (node.state.compare_exchange_strong(noted, kGone)) node.discarded.store(emptied ? 2 : 1);
}

void RunOutputs::Keep() noexcept {
  for (Node* node = first_.load(); node != nullptr; node = node->next.load()) node->state.store(kGone);
}

void SetRunOutputs(RunOutputs* outputs) noexcept { g_current.store(outputs); }

RunOutputs* CurrentRunOutputs() noexcept { return g_current.load(); }

}  // namespace kelvara
