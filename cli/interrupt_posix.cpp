// Stop signals on POSIX systems: SIGINT, SIGTERM and SIGHUP through sigaction.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "cli/interrupt.h"
#include "cli/interrupt_platform.h"

namespace kelvara::cli {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Flags only. SA_RESETHAND: a second signal ends the program at once, should the stop itself hang
// (an output that nobody reads, say).
extern "C" void OnStopSignal(int signal) { detail::TakeStop(signal); }

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

namespace detail {

bool RemoveRegularFile(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return false;
  struct stat info;
  if (lstat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return unlink(resolved) == 0;
}

void InstallPlatformHandlers() {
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

}  // namespace detail

void RestartInterruptedCalls() {
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != OnStopSignal) continue;
    current.sa_flags |= SA_RESTART;
    sigaction(signal, &current, nullptr);
  }
}

struct StopSignalsBlocked::PreviousMask {
  sigset_t set;
};

StopSignalsBlocked::StopSignalsBlocked() : previous_(std::make_unique<PreviousMask>()) {
  const sigset_t set = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_->set);
}

StopSignalsBlocked::~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_->set, nullptr); }

void GuardStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is `fd`: the ones below are open.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}

}  // namespace kelvara::cli
