// Reads that a stop breaks off. A read from a pipe or a console can wait without end, and the console's
// control handler runs on a thread of its own: unlike a POSIX signal, it interrupts nothing. Every read
// is therefore noted while it runs, and a stop cancels the noted ones (CancelSynchronousIo), which then
// end as interrupted, as a read that a signal broke off ends on POSIX.
#pragma once

namespace kelvara::os::win32 {

// Notes the calling thread as reading for the life of the scope.
class CancellableRead {
 public:
  CancellableRead();
  ~CancellableRead();
  CancellableRead(const CancellableRead&) = delete;
  CancellableRead& operator=(const CancellableRead&) = delete;

 private:
  int slot_;  // -1 when every slot was taken: the read is then not cancellable
};

// Cancels the reads under way, again and again for a short while until none is left, so that a read
// that was about to start when the stop came is caught too. From the control handler's thread.
void CancelReads();

}  // namespace kelvara::os::win32
