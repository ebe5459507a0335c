// What a front end may ask of a running operation from outside it, and what it learns back: a request
// to stop, and a note of every file opened for writing and of every one the run discarded, which go to
// the owner of the run's outputs (fileio/run_outputs.h), so that it can remove and report the outputs
// of a run it stopped.
#pragma once

#include <atomic>
#include <string>

#include "os/file_system.h"

namespace kelvara {

// A request to stop a run, made from anywhere (a signal handler too: one lock-free store) and looked at
// by the run between its steps: the long loops end at their next look, without a closing line, and a
// read that a stop broke off (a signal on POSIX, the console's control handler on Windows, or
// os::CancelReads from the desktop's Abort) ends its input instead of waiting on. Once requested it stays so:
// a token serves one run.
class StopToken {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  // One relaxed load: cheap enough for every step of a loop.
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

// Tells the owner of the running run's outputs (fileio/run_outputs.h), if one is set, that `path` was
// just opened for writing (created or emptied) as `file`. Called on the thread that opened it, while the
// handle is open.
void NoteOutputOpened(const std::string& path, os::FileHandle file);
// Discards the output at `path` as os::DiscardOutput does, since the run does not complete, and tells
// the owner, which reports it with the outputs it removes. 0 or the system's error.
os::ErrorCode DiscardOutput(const std::string& path);

}  // namespace kelvara
