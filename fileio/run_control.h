// What a front end may ask of a running operation from outside the view, and what it learns back:
// a request to stop (made from a signal handler, so one lock-free store), and a note of every file
// opened for writing, so that it can remove the outputs of a run it stopped.
#pragma once

#include <atomic>
#include <string>

#include "os/file_system.h"

namespace kelvara {

namespace detail {
inline std::atomic<bool> g_stopRequested{false};
}  // namespace detail

// Async-signal-safe. The long loops end at their next step without a closing line, and a read
// interrupted by a signal ends its input instead of waiting on (POSIX; Windows has no interrupted
// reads, and a stop there is seen at the loops' next look).
inline void RequestStop() noexcept { detail::g_stopRequested.store(true, std::memory_order_relaxed); }
inline void ClearStopRequest() noexcept { detail::g_stopRequested.store(false, std::memory_order_relaxed); }
// One relaxed load: cheap enough for every step of a loop.
inline bool StopRequested() noexcept { return detail::g_stopRequested.load(std::memory_order_relaxed); }

// Called with the path and the handle of each file opened for writing, on the thread that opened it,
// while the handle is open. None by default.
using OutputOpenedHook = void (*)(const std::string& path, os::FileHandle file);
void SetOutputOpenedHook(OutputOpenedHook hook) noexcept;
// Tells the hook, if one is set, that `path` was just opened for writing (created or emptied) as `file`.
void NoteOutputOpened(const std::string& path, os::FileHandle file);

}  // namespace kelvara
