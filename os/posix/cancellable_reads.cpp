// CancelReads on POSIX: each reading thread is noted, and a stop sends it a signal whose handler does
// nothing and is installed without SA_RESTART, so the read it waits in returns with EINTR. A signal of
// its own leaves the command line's stop signals and their handlers as they are; unlike a wake-up
// descriptor, it reaches every read (a pipe, a terminal), not only those that wait in a poll first.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <mutex>

#include "os/cancel_reads.h"
#include "os/cancellable_read.h"

namespace kelvara::os {

namespace {

// Ignored by default, so one that comes before the handler is in place harms nothing.
constexpr int kWakeSignal = SIGURG;

// More than the program ever reads on at once: the run's thread, a job and its helpers.
constexpr int kSlots = 16;
// Held while a thread notes or drops itself and while the stop signals the noted ones: a noted thread
// cannot end while it is signalled, and once its read returns it sees the stop made before.
std::mutex g_mutex;
pthread_t g_readers[kSlots];
bool g_taken[kSlots] = {};

// How long a stop keeps cancelling, and how often (as on Windows).
constexpr int kCancelRounds = 100;
constexpr long kCancelIntervalNs = 5'000'000;

extern "C" void OnWakeSignal(int) {}

void InstallWakeHandler() {
  struct sigaction action {};
  action.sa_handler = OnWakeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the read returns
  sigaction(kWakeSignal, &action, nullptr);
}

}  // namespace

CancellableRead::CancellableRead() : slot_(-1) {
  std::lock_guard lock(g_mutex);
  for (int i = 0; i < kSlots; ++i) {
    if (g_taken[i]) continue;
    g_taken[i] = true;
    g_readers[i] = pthread_self();
    slot_ = i;
    return;
  }
}

CancellableRead::~CancellableRead() {
  if (slot_ < 0) return;
  std::lock_guard lock(g_mutex);
  g_taken[slot_] = false;
}

void CancelReads() {
  static const bool installed = (InstallWakeHandler(), true);
  (void)installed;
  for (int round = 0; round < kCancelRounds; ++round) {
    {
      std::lock_guard lock(g_mutex);
      bool any = false;
      for (int i = 0; i < kSlots; ++i) {
        if (!g_taken[i]) continue;
        any = true;
        // A read not yet started, or already over, is not broken off: the next round tries again.
        pthread_kill(g_readers[i], kWakeSignal);
      }
      if (!any) return;
    }
    const timespec interval{0, kCancelIntervalNs};
    nanosleep(&interval, nullptr);
  }
}

}  // namespace kelvara::os
