// Breaking off the reads under way, from any thread: the desktop's Abort and its closing down, where no
// signal interrupts a read that waits on a pipe with a silent writer. A read broken off ends as
// interrupted (ReadResult::interrupted), as one that a stop signal breaks off: the reader then looks at
// its stop request, and reads again when there is none.
#pragma once

namespace kelvara::os {

// Breaks off every read under way on the program's threads, again and again for a short while until
// none is left, so that a read about to start when it was called is caught too. Call it after making
// the stop request that the readers look at. (A thread that blocks every signal, as one started by
// StartThreadWithoutSignals, is not reached on POSIX: those read files on a disk, which never wait.)
void CancelReads();

}  // namespace kelvara::os
