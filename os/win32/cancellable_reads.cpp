// CancelReads on Windows. A read from a pipe or a console can wait without end, and the console's
// control handler runs on a thread of its own: unlike a POSIX signal, it interrupts nothing. Every read
// is therefore noted while it runs, by thread, in a fixed table that any thread can scan, and a stop
// cancels the noted ones (CancelSynchronousIo), which then end as interrupted.
#include <windows.h>

#include <atomic>

#include "os/cancel_reads.h"
#include "os/cancellable_read.h"

namespace kelvara::os {

namespace {

// More than the program ever reads on at once: the main thread, a job and its helpers.
constexpr int kSlots = 16;
std::atomic<DWORD> g_readers[kSlots];  // thread ids; 0 is a free slot

// How long a stop keeps cancelling, and how often.
constexpr int kCancelRounds = 100;
constexpr DWORD kCancelIntervalMs = 5;

}  // namespace

CancellableRead::CancellableRead() : slot_(-1) {
  const DWORD self = GetCurrentThreadId();
  for (int i = 0; i < kSlots; ++i) {
    DWORD free = 0;
    if (g_readers[i].compare_exchange_strong(free, self)) {
      slot_ = i;
      return;
    }
  }
}

CancellableRead::~CancellableRead() {
  if (slot_ >= 0) g_readers[slot_].store(0);
}

void CancelReads() {
  for (int round = 0; round < kCancelRounds; ++round) {
    bool any = false;
    for (std::atomic<DWORD>& reader : g_readers) {
      const DWORD id = reader.load();
      if (id == 0) continue;
      any = true;
      // A read not yet started, or already over, is not found: the next round tries again.
      if (HANDLE thread = OpenThread(THREAD_TERMINATE, FALSE, id)) {
        CancelSynchronousIo(thread);
        CloseHandle(thread);
      }
    }
    if (!any) return;
    Sleep(kCancelIntervalMs);
  }
}

}  // namespace kelvara::os
