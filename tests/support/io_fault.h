// Fault injection for file I/O: makes the N-th open(), read(), write() or close() of a chosen file, or
// of any file under a chosen folder, fail with an error number, or makes the N-th read or write short.
// Faults strike where no real file can be made to fail: in the middle of an input, on the last block
// of an output, on the close that flushes it.
//
// The test executable that links io_fault.cpp replaces the C library's open(), read(), write() and
// close() for the whole process. While no fault is armed every call goes straight to the system. With
// one armed, only descriptors that open() gave for a chosen path are counted and affected. Calls come
// from any thread (workers, the background writers): the counters are atomic, and a fault is armed and
// disarmed only while no operation runs.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace kelvara::testing {

enum class IoCall { Open, Read, Write, Close };
inline constexpr int kIoCallKinds = 4;

class IoFault {
 public:
  // What the N-th call does: fail with `error`, or (reads and writes only) hand over at most half of
  // the bytes asked for, at least one.
  struct Strike {
    IoCall call = IoCall::Read;
    uint64_t nth = 0;  // counted from 1; 0 strikes nowhere, which only counts the calls
    int error = EIO;   // 0: a short read or write instead of an error
  };

  // `path` is a file, or a folder whose files (at any depth) are all chosen; it need not exist yet.
  IoFault(const std::string& path, Strike strike);
  ~IoFault();  // disarms
  IoFault(const IoFault&) = delete;
  IoFault& operator=(const IoFault&) = delete;

  // Calls of that kind on chosen files so far, the struck one included.
  static uint64_t Calls(IoCall call);
  // Whether the strike has happened, and the path it struck (for open: the path being opened).
  static bool Struck();
  static std::string StruckPath();
};

}  // namespace kelvara::testing
