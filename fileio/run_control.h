// What a front end may ask of a running operation from outside it, and what it learns back: a request
// to stop, and a note of every file opened for writing and of every one the run discarded, so that it
// can remove and report the outputs of a run it stopped.
#pragma once

#include <atomic>
#include <string>

#include "os/file_system.h"

namespace kelvara {

// A request to stop a run, made from anywhere (a signal handler too: one lock-free store) and looked at
// by the run between its steps: the long loops end at their next look, without a closing line, and a
// read that a signal interrupts ends its input instead of waiting on (POSIX; Windows has no
// interrupted reads). Once requested it stays so: a token serves one run.
class StopToken {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  // One relaxed load: cheap enough for every step of a loop.
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

// Called with the path and the handle of each file opened for writing, on the thread that opened it,
// while the handle is open. None by default.
using OutputOpenedHook = void (*)(const std::string& path, os::FileHandle file);
void SetOutputOpenedHook(OutputOpenedHook hook) noexcept;
// Tells the hook, if one is set, that `path` was just opened for writing (created or emptied) as `file`.
void NoteOutputOpened(const std::string& path, os::FileHandle file);

// Called with the path of each output that a run discards itself, since the run does not complete, and
// whether it was emptied (a link's target) rather than removed; so that the front end reports it with
// the outputs it removes. None by default.
using OutputDiscardedHook = void (*)(const std::string& path, bool emptied);
void SetOutputDiscardedHook(OutputDiscardedHook hook) noexcept;
// Discards the output at `path` as os::DiscardOutput does, and tells the hook. 0 or the system's error.
os::ErrorCode DiscardOutput(const std::string& path);

}  // namespace kelvara
