// Fault injection for closes: makes close() of one chosen file report an error, as a file system that
// reports a delayed write failure (NFS, a full quota) does, where no local file can be made to fail.
//
// The test executable that links close_fault.cpp replaces the C library's close() for the whole
// process. The descriptor is always released, as Linux does even when close fails; only the result
// changes. The file is chosen by path, so it may be one that the code under test has yet to create.
#pragma once

#include <cerrno>
#include <string>

namespace kelvara::testing {

class CloseFault {
 public:
  // Closes of a descriptor open on `path` fail with `error`.
  explicit CloseFault(const std::string& path, int error = EIO);
  ~CloseFault();  // disarms
  CloseFault(const CloseFault&) = delete;
  CloseFault& operator=(const CloseFault&) = delete;

  // How many closes of the file have failed so far.
  static int FailedCloses();
};

}  // namespace kelvara::testing
