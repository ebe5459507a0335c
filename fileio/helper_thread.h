// Threads that a component starts for its own work (background writes, formatting) take no signals:
// a signal then lands on the thread that runs the operation, and interrupts the read it waits in.
#pragma once

#include <thread>
#include <utility>

#include "os/thread.h"

namespace kelvara {

// Starts `body` on a new thread that takes no signals; the caller's own signal handling is left as it was.
template <typename Body>
std::thread StartHelperThread(Body&& body) {
  return os::StartThreadWithoutSignals(std::forward<Body>(body));
}

}  // namespace kelvara
