// The replacement open(), read(), write() and close() behind IoFault and ReadFault: pass-throughs to
// the system calls, except for the files a test has chosen.
#include "support/io_fault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <mutex>

#include "support/read_fault.h"

namespace {

using kelvara::testing::IoCall;
using kelvara::testing::IoFault;

// --- IoFault: chosen by path at open, followed by descriptor ---
constexpr int kMaxFd = 4096;
std::atomic<bool> g_ioArmed{false};
std::string g_chosenPath;  // written only while disarmed
bool g_chosenFolder = false;
IoFault::Strike g_strike;
// Indexed by descriptor number. A descriptor of kMaxFd or above is never marked, so its reads,
// writes and close pass through uncounted.
std::atomic<bool> g_chosenFds[kMaxFd];
std::atomic<uint64_t> g_calls[kelvara::testing::kIoCallKinds];
std::atomic<bool> g_struck{false};
std::mutex g_struckMutex;
std::string g_struckPath;
std::string g_fdPaths[kMaxFd];  // the path each chosen descriptor was opened with (guarded by g_struckMutex)

// Compares text only, so a file must be opened with the same spelling of the path that was given
// to IoFault. With the folder "/tmp/a", "/tmp/a/b/c" matches, while "/tmp/ab" fails because its
// character at index 6 is not '/'.
bool ChosenPath(const char* path) {
  const std::string_view p(path);
  if (!g_chosenFolder) return p == g_chosenPath;
  return p.size() > g_chosenPath.size() && p.starts_with(g_chosenPath) && p[g_chosenPath.size()] == '/';
}

bool ChosenFd(int fd) { return fd >= 0 && fd < kMaxFd && g_chosenFds[fd].load(std::memory_order_acquire); }

// Counts the call; true when it is the one to strike.
bool Strikes(IoCall call) {
  // fetch_add returns the count before this call, so the first call gets 1 and an nth of 0 never
  // matches. Being atomic, it gives each number to one thread only, and the strike lands once.
  const uint64_t nth = g_calls[static_cast<int>(call)].fetch_add(1, std::memory_order_acq_rel) + 1;
  return g_strike.call == call && nth == g_strike.nth;
}

void RecordStrike(const std::string& path) {
  std::lock_guard lock(g_struckMutex);
  g_struckPath = path;
  g_struck.store(true, std::memory_order_release);
}

// --- ReadFault: chosen by device and inode, counted in bytes ---
struct ReadFaultState {
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t bytesLeft = 0;  // bytes still handed out before reads fail
  int error = 0;
  int failedReads = 0;
};
std::atomic<bool> g_readArmed{false};
ReadFaultState g_readFault;  // written only while disarmed; reads happen on the test's thread

ssize_t SystemRead(int fd, void* buffer, size_t count) { return syscall(SYS_read, fd, buffer, count); }

// A chosen open is counted before its error is looked at. With error 0 an Open strike goes on to
// the real open and is not recorded as struck.
int OpenChosen(const char* path, int flags, mode_t mode) {
  const bool chosen = g_ioArmed.load(std::memory_order_acquire) && ChosenPath(path);
  if (chosen && Strikes(IoCall::Open) && g_strike.error != 0) {
    RecordStrike(path);
    errno = g_strike.error;
    return -1;
  }
  const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  if (chosen && fd >= 0 && fd < kMaxFd) {
    {
      // The path goes in before the mark is set, so a thread that sees the mark finds the path
      // already there.
      std::lock_guard lock(g_struckMutex);
      g_fdPaths[fd] = path;
    }
    g_chosenFds[fd].store(true, std::memory_order_release);
  }
  return fd;
}

std::string FdPath(int fd) {
  std::lock_guard lock(g_struckMutex);
  return g_fdPaths[fd];
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenChosen(path, flags, mode);
}

// glibc has this as a separate symbol, called by code built for large files. Both entries lead to
// OpenChosen and share one count.
extern "C" int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenChosen(path, flags, mode);
}

// The two faults are applied in turn: IoFault may fail the call or halve its count, then ReadFault
// limits what is left. A read failed by IoFault uses up none of ReadFault's bytes.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (g_ioArmed.load(std::memory_order_acquire) && ChosenFd(fd) && Strikes(IoCall::Read)) {
    RecordStrike(FdPath(fd));
    if (g_strike.error != 0) {
      errno = g_strike.error;
      return -1;
    }
    // 4096 becomes 2048 and 5 becomes 2, but 1 stays 1: a read of 0 bytes would look like the end
    // of the file.
    if (count > 1) count /= 2;
  }
  if (!g_readArmed.load(std::memory_order_acquire)) return SystemRead(fd, buffer, count);
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_dev != g_readFault.device || info.st_ino != g_readFault.inode) {
    return SystemRead(fd, buffer, count);
  }
  // With 10 bytes allowed and reads of 8, the calls return 8, then 2, then fail, and go on
  // failing.
  if (g_readFault.bytesLeft == 0) {
    ++g_readFault.failedReads;
    errno = g_readFault.error;
    return -1;
  }
  if (count > g_readFault.bytesLeft) count = static_cast<size_t>(g_readFault.bytesLeft);
  const ssize_t got = SystemRead(fd, buffer, count);
  // Subtracts what was really read, not what was asked for; end of file and real errors leave the
  // allowance as it was.
  if (got > 0) g_readFault.bytesLeft -= static_cast<uint64_t>(got);
  return got;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (g_ioArmed.load(std::memory_order_acquire) && ChosenFd(fd) && Strikes(IoCall::Write)) {
    RecordStrike(FdPath(fd));
    if (g_strike.error != 0) {
      errno = g_strike.error;
      return -1;
    }
    if (count > 1) count /= 2;
  }
  return syscall(SYS_write, fd, buffer, count);
}

extern "C" int close(int fd) {
  if (g_ioArmed.load(std::memory_order_acquire) && ChosenFd(fd)) {
    // Unmarked before the system call, because the number may be handed to another thread's open
    // as soon as it is released, and clearing it later could wipe that file's mark.
    g_chosenFds[fd].store(false, std::memory_order_release);
    if (Strikes(IoCall::Close) && g_strike.error != 0) {
      RecordStrike(FdPath(fd));
      // As Linux does: the descriptor is released even when close reports an error.
      syscall(SYS_close, fd);
      errno = g_strike.error;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_close, fd));
}

namespace kelvara::testing {

// Disarms first, since the path and strike are plain data that other threads read while armed; the
// release store at the end publishes them. A path that does not exist yet is taken as a single
// file.
IoFault::IoFault(const std::string& path, Strike strike) {
  g_ioArmed.store(false, std::memory_order_release);
  struct stat info;
  g_chosenFolder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  g_chosenPath = path;
  while (g_chosenPath.size() > 1 && g_chosenPath.back() == '/') g_chosenPath.pop_back();
  g_strike = strike;
  // Only descriptors opened after arming are followed; a mark left from an earlier fault would be
  // counted here.
  for (auto& fd : g_chosenFds) fd.store(false, std::memory_order_relaxed);
  for (auto& calls : g_calls) calls.store(0, std::memory_order_relaxed);
  g_struck.store(false, std::memory_order_relaxed);
  g_struckPath.clear();
  g_ioArmed.store(true, std::memory_order_release);
}

IoFault::~IoFault() { g_ioArmed.store(false, std::memory_order_release); }

uint64_t IoFault::Calls(IoCall call) {
  return g_calls[static_cast<int>(call)].load(std::memory_order_acquire);
}

bool IoFault::Struck() { return g_struck.load(std::memory_order_acquire); }

std::string IoFault::StruckPath() {
  std::lock_guard lock(g_struckMutex);
  return g_struckPath;
}

// The file is identified once, at arming. Another file later put at the same path has a different
// inode and reads normally.
ReadFault::ReadFault(const std::string& path, uint64_t bytesBefore, int error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) std::abort();
  g_readArmed.store(false, std::memory_order_release);
  g_readFault = ReadFaultState{info.st_dev, info.st_ino, bytesBefore, error, 0};
  g_readArmed.store(true, std::memory_order_release);
}

ReadFault::~ReadFault() { g_readArmed.store(false, std::memory_order_release); }

int ReadFault::FailedReads() { return g_readFault.failedReads; }

}  // namespace kelvara::testing
