// What a console program needs of its system: the terminal, the command line, the standard streams, and
// the requests to stop (SIGINT, SIGTERM and SIGHUP on POSIX; on Windows the console's control events,
// Ctrl-C and Ctrl-Break standing for SIGINT and the console's close, logoff and shutdown for SIGHUP).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "os/file_system.h"

namespace kelvara::os {

// Whether stdin, or stderr, is an interactive terminal (a console on Windows; NUL is not one).
bool StdinIsTerminal();
bool StderrIsTerminal();
// Standard input, for Read: a stop breaks off a read from it as any other.
FileHandle StandardInput();

enum class StandardStream { kInput, kOutput };
// A handle of its own on standard input or output, for a file class to read or write as any file and to
// close when done: the stream itself stays open.
ErrorCode OpenStandardStream(StandardStream stream, FileHandle& file);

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
// `endNow`, when given, runs on that second request just before the program ends, with the same
// constraints as `take` (on POSIX; Windows ends the program at once).
using TakeStopFunction = void (*)(int signal) noexcept;
using StopTakenFunction = bool (*)() noexcept;
using EndNowFunction = void (*)(int signal) noexcept;
void InstallStopHandlers(TakeStopFunction take, StopTakenFunction taken, EndNowFunction endNow = nullptr);

// Once a run is over nothing needs interrupting: a stop then no longer breaks off a system call.
void RestartInterruptedCalls();

// Waits until `file` (a pipe or a terminal: a file on a disk is always ready) has something to read,
// or has ended. False when a stop request came instead, or had come already: one that lands just
// before the wait, where it could not break off a read, is not missed. On Windows true at once: a stop
// cancels the reads under way itself, again and again for a while, and so catches a read that starts
// late.
bool AwaitInput(FileHandle file);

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

// What it takes to remove an output later, even from a signal handler: where the file is (through any
// link: its target) and which file it is, taken while the program holds it open. Never changed once
// recorded, so that a signal handler may read it.
struct OutputRecord {
  std::string path;  // the file written: a link's target
  FileId id;
  bool throughLink = false;  // the path given was a symbolic link
};
// Records the file `file`, open under `path`. False when it is no regular file on a disk (a device or
// a FIFO is not the program's to remove) or cannot be told apart.
bool RecordOutput(const std::string& path, FileHandle file, OutputRecord& record);
// What became of a recorded output: a file reached through a symbolic link is not the run's to delete,
// nor is the link; it is emptied instead, since the write went there and a cut output must not stay.
enum class OutputRemoval { kNone, kRemoved, kEmptied };
// Removes (or empties) the recorded file, once the program has closed it, if its path still leads to that
// very file and nobody else holds it open: a file that another run has made anew or holds now stays.
OutputRemoval RemoveOutput(const OutputRecord& record);
// The same while the program itself may still hold the file, from a signal handler: async-signal-safe,
// and it tests only that the path still leads to the recorded file (POSIX only; kNone on Windows).
OutputRemoval RemoveHeldOutput(const OutputRecord& record) noexcept;
// Writes `text` to stderr unbuffered; async-signal-safe.
void WriteToStderr(const char* text) noexcept;

// Keeps a write to a pipe whose reader has gone from ending the program (SIGPIPE): the write fails
// with an error instead, which the program reports. (Windows has no such signal.)
void ReportBrokenPipes();

}  // namespace kelvara::os
