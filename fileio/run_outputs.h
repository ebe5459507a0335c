// The one owner of a run's outputs: every file the run opens for writing is noted here as it is opened
// (fileio/run_control.h's NoteOutputOpened, called by every opening for writing: text, compressed,
// scratch files, shares), and every one it discards itself. After a stop it removes exactly those,
// and says which went; a signal handler may do the same at any moment.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>

#include "os/console.h"
#include "os/file_system.h"

namespace kelvara {

class RunOutputs {
 public:
  // How a path is shown in the report of a removal, made when the file is noted (a signal handler
  // makes no strings). The path as given by default.
  using ShowPath = std::string (*)(std::string_view path);
  explicit RunOutputs(ShowPath show = nullptr) : show_(show) {}
  ~RunOutputs();
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;

  // `path` was just opened for writing (created or emptied) as `file`. A device or a FIFO is not noted:
  // it is not the run's to remove. The same file opened again under the same path is noted once. Only
  // the thread that opens the files calls this, one run at a time.
  void NoteOpened(const std::string& path, os::FileHandle file);
  // The run discarded `path` itself, since it does not complete; `emptied` when it was a link's target.
  void NoteDiscarded(const std::string& path, bool emptied);

  // Removes each output noted so far with `remove` (os::RemoveOutput once the run has closed them,
  // os::RemoveHeldOutput from a signal handler) and calls `report(shown, removal)` for each that went,
  // and for each the run discarded itself. Returns whether any was reported. Async-signal-safe when
  // `remove` and `report` are. An output that another clean-up has in hand (the run's own, broken off
  // by a second signal) is tried again.
  template <typename Remove, typename Report>
  bool RemoveAll(Remove remove, Report report) noexcept;
  // The run completed: its outputs are whole and stay, whatever comes now.
  void Keep() noexcept;

 private:
  // Each output, recorded once, as it was opened, in a list that a signal handler can walk: a node is
  // written whole before the pointer that publishes it, and never changes or goes while the owner
  // lives. However many files a run writes (the scratch files of a union in rounds, the shares of a
  // split), each is there.
  enum NodeState : int { kNoted, kClaimed, kGone };
  struct Node {
    std::string shown;
    os::OutputRecord record;
    std::atomic<int> state{kNoted};    // kClaimed while a clean-up removes it
    std::atomic<int> discarded{0};     // 1 + emptied, when the run discarded it itself
    std::atomic<Node*> next{nullptr};  // in the order of opening
  };
  static_assert(std::atomic<Node*>::is_always_lock_free);
  static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

  ShowPath show_;
  std::atomic<Node*> first_{nullptr};
  Node* last_ = nullptr;                           // the noting thread's
  std::unordered_map<std::string, Node*> byPath_;  // the noting thread's, for the discards
};

template <typename Remove, typename Report>
bool RunOutputs::RemoveAll(Remove remove, Report report) noexcept {
  bool reported = false;
  for (Node* node = first_.load(); node != nullptr; node = node->next.load()) {
    if (const int discarded = node->discarded.exchange(0); discarded != 0) {
      report(node->shown.c_str(), discarded == 2 ? os::OutputRemoval::kEmptied : os::OutputRemoval::kRemoved);
      reported = true;
      continue;
    }
    if (node->state.exchange(kClaimed) == kGone) {
      node->state.store(kGone);
      continue;
    }
    const os::OutputRemoval removal = remove(node->record);
    node->state.store(kGone);
    if (removal == os::OutputRemoval::kNone) continue;
    report(node->shown.c_str(), removal);
    reported = true;
  }
  return reported;
}

// The owner that NoteOutputOpened and DiscardOutput (fileio/run_control.h) tell: the running run's, or
// none (the default), when nobody needs to know.
void SetRunOutputs(RunOutputs* outputs) noexcept;
RunOutputs* CurrentRunOutputs() noexcept;

}  // namespace kelvara
