// How kelvara-cli ends: stop signals during a run, the outputs of a stopped run, and its own stdout.
//
// SIGINT, SIGTERM and SIGHUP ask the running operation to stop (a compression then ends as after
// Abort). The handler only sets flags; it is installed without SA_RESTART, so that a read blocked on a pipe
// or a terminal returns and the operation sees the request at once. A signal that the program was started
// with ignored stays ignored. After a run that the signal cut short, the outputs it opened for writing are
// removed and the exit status is 128 + the signal's number. On Windows the console's control events stand for
// the signals: Ctrl-C and Ctrl-Break for SIGINT, the console's close, logoff and shutdown for SIGHUP
// (os/console.h).
#pragma once

#include <string_view>

#include "fileio/run_control.h"

namespace kelvara::cli {

// Installs the stop handlers, and starts noting the outputs that are opened for writing.
void InstallStopHandlers();
// The stop request that the signals make: the run's operations look at it.
const StopToken& RunStop();

// The first stop signal taken so far, 0 when none.
int StopSignal();

// After a run that a signal stopped before it completed: prints the log lines so far, removes every
// regular file the run opened for writing, however many, and says so on stderr, "interrupted; removed
// <file>", also for those the run discarded itself (just "interrupted" when none went: a device or a
// FIFO is not the run's to remove, nor a file that another run has made anew or holds open since). A
// file written through a symbolic link is emptied instead, "interrupted; emptied <file>": neither the
// link nor its target is the run's to delete. A second signal, before or during this, removes them at
// once and ends the program.
void RemoveStoppedOutputs();
// After a run that completed: its outputs are whole, and stay whatever signal comes now.
void KeepOutputs();

// Writes `text` to stdout. A write that fails keeps its reason for CloseStdout, taken at once: later
// calls, a wait on another thread among them, may change the system's last error before the end.
// Called on the main thread only.
void WriteStdout(std::string_view text);

// Flushes and closes stdout: `status`, or 1 with "kelvara-cli: write error: <reason>" on stderr when
// anything written to stdout was lost.
int CloseStdout(int status);

}  // namespace kelvara::cli
