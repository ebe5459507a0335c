// Fault injection for reads: makes read() fail on one chosen file after a given number of its bytes,
// so that a read error can strike in the middle of an input, where no real file can be made to fail.
// io_fault.h strikes other calls, and any one call.
//
// The test executable that links io_fault.cpp replaces the C library's read() for the whole process.
// While no fault is armed every call goes straight to the system; with one armed, only descriptors of
// the chosen file (by device and inode, whatever path opened it) are affected.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace kelvara::testing {

class ReadFault {
 public:
  // Reads of `path` hand out its first `bytesBefore` bytes (in short reads that stop there), then fail
  // with `error`. The file must exist.
  ReadFault(const std::string& path, uint64_t bytesBefore, int error = EIO);
  ~ReadFault();  // disarms
  ReadFault(const ReadFault&) = delete;
  ReadFault& operator=(const ReadFault&) = delete;

  // How many reads of the file have failed so far.
  static int FailedReads();
};

}  // namespace kelvara::testing
