// For the realisations of os::Read: notes the calling thread as reading for the life of the scope, so
// that os::CancelReads (os/cancel_reads.h) can break the read off.
#pragma once

namespace kelvara::os {

class CancellableRead {
 public:
  CancellableRead();
  ~CancellableRead();
  CancellableRead(const CancellableRead&) = delete;
  CancellableRead& operator=(const CancellableRead&) = delete;

 private:
  int slot_;  // -1 when every slot was taken: the read is then not cancellable
};

}  // namespace kelvara::os
