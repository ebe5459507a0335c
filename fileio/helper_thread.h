// Threads that a component starts for its own work (background writes, formatting) take no signals:
// a signal then lands on the thread that runs the operation, and interrupts the read it waits in.
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace kelvara {

// Starts `body` on a new thread with every signal blocked; the caller's mask is left as it was.
template <typename Body>
std::thread StartHelperThread(Body&& body) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);  // the new thread inherits the mask in force now
  struct Restore {
    const sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{previous};
  return std::thread(std::forward<Body>(body));
}

}  // namespace kelvara
