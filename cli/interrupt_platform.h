// What the common part of the stop handling (interrupt.cpp) needs of its platform's half.
#pragma once

#include <string>

namespace kelvara::cli::detail {

// Takes a stop: notes `signal` if it is the first, asks the run to stop, presses the Abort of the view
// given to InstallStopHandlers. Async-signal-safe.
void TakeStop(int signal) noexcept;

// Whether a stop was taken already.
bool StopTaken() noexcept;

// Notes a file opened for writing during the run.
void NoteOutput(const std::string& path);

// Installs the platform's handlers, which call TakeStop.
void InstallPlatformHandlers();

// Removes the file behind `path` when it is a regular file; a device or a FIFO is not the run's to
// remove. Through a symbolic link the file that the run emptied is the target.
bool RemoveRegularFile(const std::string& path);

}  // namespace kelvara::cli::detail
