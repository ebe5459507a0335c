// The end of kelvara-cli: what stop signals mean, the removal of a stopped run's outputs, stdout's close.
// The system's half (os/console.h) installs the handlers.
#include "cli/interrupt.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fileio/run_control.h"
#include "form/kelvara_view.h"
#include "os/console.h"

namespace kelvara::cli {

namespace {

std::atomic<int> g_signal{0};  // taken on whichever thread the signal lands
std::atomic<CKelvaraView*> g_abortView{nullptr};
static_assert(std::atomic<CKelvaraView*>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::mutex g_outputsMutex;
std::vector<std::string> g_outputs;  // opened for writing during the run, in order, once each

// Takes a stop: notes `signal` if it is the first, asks the run to stop, presses the Abort of the view
// given to InstallStopHandlers. Async-signal-safe.
void TakeStop(int signal) noexcept {
  int none = 0;
  g_signal.compare_exchange_strong(none, signal);
  RequestStop();
  if (CKelvaraView* view = g_abortView.load()) view->m_bAbort.store(1);
}

bool StopTaken() noexcept { return g_signal.load() != 0; }

// Notes a file opened for writing during the run.
void NoteOutput(const std::string& path) {
  std::lock_guard lock(g_outputsMutex);
  if (std::find(g_outputs.begin(), g_outputs.end(), path) == g_outputs.end()) g_outputs.push_back(path);
}

}  // namespace

void InstallStopHandlers(CKelvaraView* abortView) {
  g_abortView = abortView;
  SetOutputOpenedHook(&NoteOutput);
  os::InstallStopHandlers(&TakeStop, &StopTaken);
}

void ForgetAbortView() { g_abortView = nullptr; }

int StopSignal() { return g_signal.load(); }

void RemoveStoppedOutputs() {
  std::vector<std::string> outputs;
  {
    std::lock_guard lock(g_outputsMutex);
    outputs.swap(g_outputs);
  }
  // The log lines so far come first, as they would on a terminal.
  std::fflush(stdout);
  bool removed = false;
  for (const std::string& path : outputs) {
    if (!os::RemoveRegularFile(path)) continue;
    std::fprintf(stderr, "interrupted; removed %s\n", path.c_str());
    removed = true;
  }
  if (!removed) std::fputs("interrupted\n", stderr);
}

int CloseStdout(int status) {
  errno = 0;
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int error = errno;
  const bool closeFailed = std::fclose(stdout) != 0;
  if (!failed && !closeFailed) return status;
  const int reason = failed ? error : errno;
  if (reason != 0) {
    std::fprintf(stderr, "kelvara-cli: write error: %s\n", std::strerror(reason));
  } else {
    std::fputs("kelvara-cli: write error\n", stderr);
  }
  return 1;
}

}  // namespace kelvara::cli
