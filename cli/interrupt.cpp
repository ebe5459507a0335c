// The end of kelvara-cli: what stop signals mean, the removal of a stopped run's outputs, stdout's close.
// The system's half (os/console.h) installs the handlers.
#include "cli/interrupt.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/shown_path.h"
#include "fileio/run_control.h"
#include "fileio/run_outputs.h"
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

// The run's outputs. Made before the handlers are installed and never freed: a handler may walk them
// until the program ends.
RunOutputs* g_outputs = nullptr;

void ReportRemoval(const char* shown, os::OutputRemoval removal) noexcept {
  os::WriteToStderr(removal == os::OutputRemoval::kEmptied ? "interrupted; emptied "
                                                           : "interrupted; removed ");
  os::WriteToStderr(shown);
  os::WriteToStderr("\n");
}

// Removes the run's outputs with `remove`, reporting each on stderr, and those that the run discarded
// itself; "interrupted" alone when none went. Async-signal-safe when `remove` is.
template <typename Remove>
void RemoveOutputs(Remove remove) noexcept {
  if (g_outputs == nullptr || !g_outputs->RemoveAll(remove, &ReportRemoval))
    os::WriteToStderr("interrupted\n");
}

// A second signal: the program ends at once, but not before the outputs it holds are gone, since a cut
// output would look complete.
void EndNow(int) noexcept {
  RemoveOutputs([](const os::OutputRecord& record) { return os::RemoveHeldOutput(record); });
}

}  // namespace

void InstallStopHandlers() {
  if (g_outputs == nullptr) g_outputs = new RunOutputs(&ShownPath);
  SetRunOutputs(g_outputs);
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
  if (g_outputs != nullptr) g_outputs->Keep();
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
