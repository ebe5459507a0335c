// The replacement read() behind ReadFault: a pass-through to the system call, except for the one file
// a test has chosen.
#include "support/read_fault.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

struct Fault {
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t bytesLeft = 0;  // bytes still handed out before reads fail
  int error = 0;
  int failedReads = 0;
};

std::atomic<bool> g_armed{false};
Fault g_fault;  // written only while disarmed; reads happen on the test's thread

ssize_t SystemRead(int fd, void* buffer, size_t count) { return syscall(SYS_read, fd, buffer, count); }

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (!g_armed.load(std::memory_order_acquire)) return SystemRead(fd, buffer, count);
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_dev != g_fault.device || info.st_ino != g_fault.inode) {
    return SystemRead(fd, buffer, count);
  }
  if (g_fault.bytesLeft == 0) {
    ++g_fault.failedReads;
    errno = g_fault.error;
    return -1;
  }
  if (count > g_fault.bytesLeft) count = static_cast<size_t>(g_fault.bytesLeft);
  const ssize_t got = SystemRead(fd, buffer, count);
  if (got > 0) g_fault.bytesLeft -= static_cast<uint64_t>(got);
  return got;
}

namespace kelvara::testing {

ReadFault::ReadFault(const std::string& path, uint64_t bytesBefore, int error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) std::abort();
  g_armed.store(false, std::memory_order_release);
  g_fault = Fault{info.st_dev, info.st_ino, bytesBefore, error, 0};
  g_armed.store(true, std::memory_order_release);
}

ReadFault::~ReadFault() { g_armed.store(false, std::memory_order_release); }

int ReadFault::FailedReads() { return g_fault.failedReads; }

}  // namespace kelvara::testing
