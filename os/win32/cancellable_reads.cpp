// The reads under way, by thread, in a fixed table that the control handler's thread can scan.
#include "os/win32/cancellable_reads.h"

#include <windows.h>

#include <atomic>

namespace kelvara::os::win32 {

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

}  // namespace kelvara::os::win32
