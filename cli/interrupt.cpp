// The end of kelvara-cli: what stop signals mean, the removal of a stopped run's outputs, stdout's close.
// The system's half (os/console.h) installs the handlers.
#include "cli/interrupt.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "cli/shown_path.h"
#include "fileio/run_control.h"
#include "os/console.h"

namespace kelvara::cli {

namespace {

std::atomic<int> g_signal{0};  // taken on whichever thread the signal lands
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");
StopToken g_stop;

// Takes a stop: notes `signal` if it is the first and asks the run to stop. Async-signal-safe.
void TakeStop(int signal) noexcept {
  int none = 0;
  g_signal.compare_exchange_strong(none, signal);
  g_stop.Request();
}

bool StopTaken() noexcept { return g_signal.load() != 0; }

// The outputs of the run, each recorded once, as it was opened, in a list that a signal handler can
// walk: a node is written whole before the pointer that publishes it, and never changes or goes while
// the program runs. Nodes are added only by the thread that opens the files, one at a time (one
// operation runs at a time). However many files a run writes (the scratch files of a union in rounds,
// the shares of a split), each is there.
enum NodeState : int { kNoted, kClaimed, kGone };
struct NotedOutput {
  std::string shown;  // as shown in the report
  os::OutputRecord record;
  std::atomic<int> state{kNoted};           // kClaimed while a clean-up removes it
  std::atomic<int> discarded{0};            // 1 + emptied, when the run discarded it itself
  std::atomic<NotedOutput*> next{nullptr};  // in the order of opening
};
static_assert(std::atomic<NotedOutput*>::is_always_lock_free);
std::atomic<NotedOutput*> g_firstOutput{nullptr};
NotedOutput* g_lastOutput = nullptr;  // the adding thread's
// The outputs by the path the run opened them under, for the discards; the adding thread's.
std::unordered_map<std::string, NotedOutput*> g_outputsByPath;

void NoteOutput(const std::string& path, os::FileHandle file) {
  auto entry = std::make_unique<NotedOutput>();
  if (!os::RecordOutput(path, file, entry->record)) return;
  NotedOutput*& byPath = g_outputsByPath[path];
  // The same file opened again under the same path is noted once.
  if (byPath != nullptr && byPath->record.id == entry->record.id && byPath->state.load() == kNoted) return;
  entry->shown = ShownPath(path);
  NotedOutput* node = entry.release();
  byPath = node;
  if (g_lastOutput == nullptr) {
    g_firstOutput.store(node);
  } else {
    g_lastOutput->next.store(node);
  }
  g_lastOutput = node;
}

void NoteDiscard(const std::string& path, bool emptied) {
  const auto found = g_outputsByPath.find(path);
  if (found == g_outputsByPath.end()) return;
  NotedOutput& node = *found->second;
  int noted = kNoted;
  if (node.state.compare_exchange_strong(noted, kGone)) node.discarded.store(emptied ? 2 : 1);
}

void ReportRemoval(const NotedOutput& node, os::OutputRemoval removal) noexcept {
  os::WriteToStderr(removal == os::OutputRemoval::kEmptied ? "interrupted; emptied " : "interrupted; removed ");
  os::WriteToStderr(node.shown.c_str());
  os::WriteToStderr("\n");
}

// Removes the outputs recorded so far with `remove`, reporting each on stderr, and those that the run
// discarded itself; "interrupted" alone when none went. Async-signal-safe when `remove` is. A node that
// another clean-up has in hand (the run's own, broken off by a second signal) is tried again.
template <typename Remove>
void RemoveOutputs(Remove remove) noexcept {
  bool removed = false;
  for (NotedOutput* node = g_firstOutput.load(); node != nullptr; node = node->next.load()) {
    if (const int discarded = node->discarded.exchange(0); discarded != 0) {
      ReportRemoval(*node, discarded == 2 ? os::OutputRemoval::kEmptied : os::OutputRemoval::kRemoved);
      removed = true;
      continue;
    }
    if (node->state.exchange(kClaimed) == kGone) {
      node->state.store(kGone);
      continue;
    }
    const os::OutputRemoval removal = remove(node->record);
    node->state.store(kGone);
    if (removal == os::OutputRemoval::kNone) continue;
    ReportRemoval(*node, removal);
    removed = true;
  }
  if (!removed) os::WriteToStderr("interrupted\n");
}

// A second signal: the program ends at once, but not before the outputs it holds are gone, since a cut
// output would look complete.
void EndNow(int) noexcept {
  RemoveOutputs([](const os::OutputRecord& record) { return os::RemoveHeldOutput(record); });
}

}  // namespace

void InstallStopHandlers() {
  SetOutputOpenedHook(&NoteOutput);
  SetOutputDiscardedHook(&NoteDiscard);
  os::InstallStopHandlers(&TakeStop, &StopTaken, &EndNow);
}

const StopToken& RunStop() { return g_stop; }

int StopSignal() { return g_signal.load(); }

void RemoveStoppedOutputs() {
  // The log lines so far come first, as they would on a terminal, and what stderr holds (the line end
  // of a question a stop broke off) before the raw writes.
  std::fflush(stdout);
  std::fflush(stderr);
  RemoveOutputs([](const os::OutputRecord& record) { return os::RemoveOutput(record); });
}

void KeepOutputs() {
  // The nodes stay where a handler may still be walking them.
  for (NotedOutput* node = g_firstOutput.load(); node != nullptr; node = node->next.load()) node->state.store(kGone);
}

namespace {

// Why stdout first failed, as the failing call left errno and the system's last error.
struct StdoutFailure {
  bool failed = false;
  int error = 0;
  os::ErrorCode systemError = 0;
};
StdoutFailure g_stdoutFailure;  // the main thread's

// Keeps the reason of a failure of the stdout call just made, unless an earlier one failed already.
// errno was cleared before that call.
void NoteStdoutFailure(bool failed) {
  if (!failed || g_stdoutFailure.failed) return;
  g_stdoutFailure = {true, errno, os::LastError()};
}

}  // namespace

void WriteStdout(std::string_view text) {
  errno = 0;
  const size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
  NoteStdoutFailure(written != text.size() || std::ferror(stdout) != 0);
}

int CloseStdout(int status) {
  errno = 0;
  NoteStdoutFailure(std::fflush(stdout) != 0 || std::ferror(stdout) != 0);
  errno = 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  NoteStdoutFailure(closeFailed);
  if (!g_stdoutFailure.failed) return status;
  const int error = g_stdoutFailure.error;
  const os::ErrorCode systemError = g_stdoutFailure.systemError;
  // The system's code first: the C runtime of Windows maps a failed write to a pipe to EINVAL, if at
  // all; elsewhere the two are one.
  std::string reason;
  if (systemError != 0) {
    reason = os::ErrorText(systemError);
    // The system's text ends its own line, which this one ends.
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
  } else if (error != 0) {
    reason = std::strerror(error);
  }
  if (reason.empty()) {
    std::fputs("kelvara-cli: write error\n", stderr);
  } else {
    std::fprintf(stderr, "kelvara-cli: write error: %s\n", reason.c_str());
  }
  return 1;
}

}  // namespace kelvara::cli
