// What a console program needs of its system: the terminal, the command line, the standard streams, and
// the requests to stop (SIGINT, SIGTERM and SIGHUP on POSIX; on Windows the console's control events,
// Ctrl-C and Ctrl-Break standing for SIGINT and the console's close, logoff and shutdown for SIGHUP).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelvara::os {

// Whether stdin, or stderr, is an interactive terminal (a console on Windows; NUL is not one).
bool StdinIsTerminal();
bool StderrIsTerminal();

// The arguments after the program's name, in UTF-8. Windows takes them from the wide command line:
// `argv` there holds them in the ANSI code page, which cannot spell every file name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Opens the null device, unwritable, under a closed stdin, stdout or stderr, so that no file opened
// later takes that number and receives what was meant for the stream. On Windows stdout and stderr are
// also switched to binary: bytes go out as they are, without a second CR before each LF.
void GuardStandardStreams();

// A stop request: `take` receives the signal's number (POSIX numbering: 2 SIGINT, 15 SIGTERM, 1 SIGHUP)
// and must be async-signal-safe; `taken` tells whether one was taken already, after which a second
// request ends the program at once. A signal that the program was started with ignored stays ignored.
// On POSIX the handlers are installed without SA_RESTART, so that a read blocked on a pipe or a terminal
// returns and the program sees the request at once.
using TakeStopFunction = void (*)(int signal) noexcept;
using StopTakenFunction = bool (*)() noexcept;
void InstallStopHandlers(TakeStopFunction take, StopTakenFunction taken);

// Once a run is over nothing needs interrupting: a stop then no longer breaks off a system call.
void RestartInterruptedCalls();

// Blocks the stop signals in the calling thread for the life of the scope, so that a signal interrupts
// another thread's read. (Windows runs the control handler on a thread of its own: nothing to block.)
class StopSignalsBlocked {
 public:
  StopSignalsBlocked();
  ~StopSignalsBlocked();
  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  struct PreviousMask;
  std::unique_ptr<PreviousMask> previous_;
};

// Removes the file behind `path` when it is a regular file on a disk; a device or a FIFO stays. Through
// a symbolic link the file removed is the target.
bool RemoveRegularFile(const std::string& path);

}  // namespace kelvara::os
