// The console and the stop signals on POSIX systems: arguments are bytes, passed on as they are; SIGINT,
// SIGTERM and SIGHUP only set flags, through the function the program gave.
#include "os/console.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace kelvara::os {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Flags only. SA_RESETHAND: a second signal ends the program at once, should the stop itself hang
// (an output that nobody reads, say).
std::atomic<TakeStopFunction> g_take{nullptr};

extern "C" void OnStopSignal(int signal) {
  if (TakeStopFunction take = g_take.load()) take(signal);
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

bool RemoveRegularFile(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return false;
  struct stat info;
  if (lstat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return unlink(resolved) == 0;
}

void InstallStopHandlers(TakeStopFunction take, StopTakenFunction) {
  g_take = take;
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

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace kelvara::os
