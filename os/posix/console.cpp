// The console and the stop signals on POSIX systems: arguments are bytes, passed on as they are; SIGINT,
// SIGTERM and SIGHUP only set flags, through the function the program gave.
#include "os/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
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

std::atomic<TakeStopFunction> g_take{nullptr};
std::atomic<StopTakenFunction> g_taken{nullptr};
std::atomic<EndNowFunction> g_endNow{nullptr};
// A pipe that the first stop request writes a byte to, for a wait that must see the request even if
// it lands before the wait begins; never read, so it stays readable from then on. -1 while there is none.
std::atomic<int> g_stopPipeRead{-1};
std::atomic<int> g_stopPipeWrite{-1};

// Flags only, for the first request. A second one ends the program at once, as the signal's own
// action would, should the stop itself hang (an output that nobody reads, say): after `endNow`, the
// signal is raised again under its default action, and ends the program when the handler returns.
extern "C" void OnStopSignal(int signal) {
  const StopTakenFunction taken = g_taken.load();
  if (taken != nullptr && taken()) {
    if (EndNowFunction endNow = g_endNow.load()) endNow(signal);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    return;
  }
  if (TakeStopFunction take = g_take.load()) take(signal);
  const int saved = errno;  // of the call that the signal interrupted
  if (const int pipe = g_stopPipeWrite.load(); pipe >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipe, &byte, 1);
  }
  errno = saved;
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

bool RecordOutput(const std::string& path, FileHandle file, OutputRecord& record) {
  if (!HasSize(file) || Identify(file, record.id) != 0) return false;
  // The file a link leads to is the one written.
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return false;
  struct stat entry;
  record.throughLink = lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  record.path = resolved;
  return true;
}

namespace {

bool IsRecordedFile(const struct stat& info, const OutputRecord& record) {
  return S_ISREG(info.st_mode) &&
         FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)} == record.id;
}

// Empties the recorded file, reached through a link, if the path still leads to it (and, `unheld`, if
// nobody else holds it). Async-signal-safe.
OutputRemoval EmptyRecordedFile(const OutputRecord& record, bool unheld) noexcept {
  const int fd = open(record.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return OutputRemoval::kNone;
  struct stat info;
  const bool emptied = fstat(fd, &info) == 0 && IsRecordedFile(info, record) &&
                       (!unheld || flock(fd, LOCK_EX | LOCK_NB) == 0) && ftruncate(fd, 0) == 0;
  close(fd);
  return emptied ? OutputRemoval::kEmptied : OutputRemoval::kNone;
}

}  // namespace

OutputRemoval RemoveOutput(const OutputRecord& record) {
  if (record.throughLink) return EmptyRecordedFile(record, true);
  const int fd = open(record.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return OutputRemoval::kNone;
  struct stat info;
  // Another writer holds its lock on a file it opened; while this one holds the lock, none can.
  const bool removed = fstat(fd, &info) == 0 && IsRecordedFile(info, record) &&
                       flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(record.path.c_str()) == 0;
  close(fd);
  return removed ? OutputRemoval::kRemoved : OutputRemoval::kNone;
}

OutputRemoval RemoveHeldOutput(const OutputRecord& record) noexcept {
  if (record.throughLink) return EmptyRecordedFile(record, false);
  struct stat info;
  const bool removed = lstat(record.path.c_str(), &info) == 0 && IsRecordedFile(info, record) &&
                       unlink(record.path.c_str()) == 0;
  return removed ? OutputRemoval::kRemoved : OutputRemoval::kNone;
}

void WriteToStderr(const char* text) noexcept {
  size_t left = strlen(text);
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void ReportBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void InstallStopHandlers(TakeStopFunction take, StopTakenFunction taken, EndNowFunction endNow) {
  g_take = take;
  g_taken = taken;
  g_endNow = endNow;
  int ends[2];
  if (g_stopPipeWrite.load() < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_stopPipeRead = ends[0];
    g_stopPipeWrite = ends[1];
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART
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

bool AwaitInput(FileHandle file) {
  const int stopPipe = g_stopPipeRead.load();
  if (stopPipe < 0) return true;  // no stop handlers: a read waits as it would anyway
  pollfd fds[2] = {{static_cast<int>(file.Native()), POLLIN, 0}, {stopPipe, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;  // a stop request shows in the pipe
      return true;                   // the read will tell what is wrong
    }
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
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

FileHandle StandardInput() { return FileHandle(STDIN_FILENO); }

ErrorCode OpenStandardStream(StandardStream stream, FileHandle& file) {
  const int fd = ::fcntl(stream == StandardStream::kInput ? STDIN_FILENO : STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return errno;
  file = FileHandle(fd);
  return 0;
}

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace kelvara::os
