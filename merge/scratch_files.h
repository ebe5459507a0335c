// The scratch files of a union in rounds: made anew beside the output, named for this program and
// process, and removed when the run is done with them, at the latest when this object goes, on every
// way out of the run.
#pragma once

#include <string>
#include <vector>

#include "os/file_system.h"

namespace kelvara::merge {

class ScratchFiles {
 public:
  // The files go into the folder of `outPath` (the current folder for a bare name).
  explicit ScratchFiles(const std::string& outPath);
  ~ScratchFiles();  // removes every file still there; whatever held them open must be gone
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  // Makes a new empty file, never in place of an existing one: its path in `path`, open for writing
  // in `file`. 0, or the system's error.
  os::ErrorCode Create(std::string& path, os::FileHandle& file);
  // Removes a file made here, once it is closed.
  void Remove(const std::string& path);

 private:
  std::string prefix_;  // folder and ".kelvara-union-<pid>-"
  unsigned long next_ = 0;
  std::vector<std::string> live_;  // made and not yet removed
};

}  // namespace kelvara::merge
