// Stop signals and the end of kelvara-cli.
#include "cli/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fileio/run_control.h"
#include "form/kelvara_view.h"

namespace kelvara::cli {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_signal{0};  // taken on whichever thread the signal lands
std::atomic<CKelvaraView*> g_abortView{nullptr};
static_assert(std::atomic<CKelvaraView*>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

// Flags only. SA_RESETHAND: a second signal ends the program at once, should the stop itself hang
// (an output that nobody reads, say).
extern "C" void OnStopSignal(int signal) {
  int none = 0;
  g_signal.compare_exchange_strong(none, signal);
  RequestStop();
  if (CKelvaraView* view = g_abortView.load()) view->m_bAbort.store(1);
}

std::mutex g_outputsMutex;
std::vector<std::string> g_outputs;  // opened for writing during the run, in order, once each

void NoteOutput(const std::string& path) {
  std::lock_guard lock(g_outputsMutex);
  if (std::find(g_outputs.begin(), g_outputs.end(), path) == g_outputs.end()) g_outputs.push_back(path);
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

// Removes the file behind `path` when it is a regular file; a device or a FIFO is not the run's to
// remove. Through a symbolic link the file that the run emptied is the target.
bool RemoveRegularFile(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return false;
  struct stat info;
  if (lstat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return unlink(resolved) == 0;
}

}  // namespace

void InstallStopHandlers(CKelvaraView* abortView) {
  g_abortView = abortView;
  SetOutputOpenedHook(&NoteOutput);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // and no SA_RESTART
  for (int signal : kStopSignals) {
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) != 0 || inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void ForgetAbortView() { g_abortView = nullptr; }

int StopSignal() { return g_signal.load(); }

void RestartInterruptedCalls() {
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != OnStopSignal) continue;
    current.sa_flags |= SA_RESTART;
    sigaction(signal, &current, nullptr);
  }
}

StopSignalsBlocked::StopSignalsBlocked() {
  const sigset_t set = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsBlocked::~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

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
    if (!RemoveRegularFile(path)) continue;
    std::fprintf(stderr, "interrupted; removed %s\n", path.c_str());
    removed = true;
  }
  if (!removed) std::fputs("interrupted\n", stderr);
}

void GuardStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is `fd`: the ones below are open.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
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
