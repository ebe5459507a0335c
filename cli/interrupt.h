// How kelvara-cli ends: stop signals during a run, the outputs of a stopped run, and its own stdout.
//
// SIGINT, SIGTERM and SIGHUP ask the running operation to stop (compress: press Abort). The handler only
// sets flags; it is installed without SA_RESTART, so that a read blocked on a pipe or a terminal returns
// and the operation sees the request at once. A signal that the program was started with ignored stays
// ignored. After a run that the signal cut short, the outputs it opened for writing are removed and the
// exit status is 128 + the signal's number.
// On Windows the console's control events stand for the signals: Ctrl-C and Ctrl-Break for SIGINT, the
// console's close, logoff and shutdown for SIGHUP (interrupt_posix.cpp, interrupt_win32.cpp).
#pragma once

#include <memory>

class CKelvaraView;

namespace kelvara::cli {

// Installs the stop handlers, and starts noting the outputs that are opened for writing. With
// `abortView`, a signal also presses that view's Abort, until ForgetAbortView().
void InstallStopHandlers(CKelvaraView* abortView);
void ForgetAbortView();

// The first stop signal taken so far, 0 when none.
int StopSignal();

// Once the run is over nothing needs interrupting: a signal then no longer breaks off the writes of
// the log to stdout.
void RestartInterruptedCalls();

// Blocks the stop signals in the calling thread for the life of the scope: while a job's worker runs,
// a signal must interrupt the worker's read, not the main thread's wait. (Windows runs the control
// handler on a thread of its own: nothing to block.)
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

// After a run that a signal stopped before it completed: prints the log lines so far, removes every
// regular file the run opened for writing and says so on stderr, "interrupted; removed <file>" (just
// "interrupted" when it removed none: a device or a FIFO is not the run's to remove).
void RemoveStoppedOutputs();

// Opens /dev/null (NUL), unwritable, under a closed stdin, stdout or stderr, so that no file opened
// later takes that number and receives what was meant for the stream. On Windows stdout and stderr are
// also switched to binary: the log's bytes go out as they are, without a second CR before each LF.
void GuardStandardStreams();

// Flushes and closes stdout: `status`, or 1 with "kelvara-cli: write error: <reason>" on stderr when
// anything written to stdout was lost.
int CloseStdout(int status);

}  // namespace kelvara::cli
