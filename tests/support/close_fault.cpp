// The replacement close() behind CloseFault: a pass-through to the system call, except for the one
// file a test has chosen, whose descriptors are closed and then reported as failed.
#include "support/close_fault.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Fault {
  std::string path;  // absolute, with the folders' links resolved, as /proc/self/fd shows it
  int error = 0;
};

std::atomic<bool> g_armed{false};
Fault g_fault;  // written only while disarmed
std::atomic<int> g_failedCloses{0};

int SystemClose(int fd) { return static_cast<int>(syscall(SYS_close, fd)); }

// Whether `fd` is open on the chosen file.
bool IsChosen(int fd) {
  char link[64];
  char target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t size = readlink(link, target, sizeof target);
  return size > 0 && g_fault.path.compare(0, std::string::npos, target, static_cast<size_t>(size)) == 0;
}

}  // namespace

extern "C" int close(int fd) {
  if (!g_armed.load(std::memory_order_acquire) || !IsChosen(fd)) return SystemClose(fd);
  if (SystemClose(fd) != 0) return -1;
  g_failedCloses.fetch_add(1, std::memory_order_relaxed);
  errno = g_fault.error;
  return -1;
}

namespace kelvara::testing {

CloseFault::CloseFault(const std::string& path, int error) {
  g_armed.store(false, std::memory_order_release);
  g_fault = Fault{std::filesystem::weakly_canonical(path).string(), error};
  g_failedCloses.store(0, std::memory_order_relaxed);
  g_armed.store(true, std::memory_order_release);
}

CloseFault::~CloseFault() { g_armed.store(false, std::memory_order_release); }

int CloseFault::FailedCloses() { return g_failedCloses.load(std::memory_order_relaxed); }

}  // namespace kelvara::testing
