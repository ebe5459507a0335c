// Threads that a component starts for its own work.
#pragma once

#include <functional>
#include <thread>

namespace kelvara::os {

// Starts `body` on a new thread that takes no signals (POSIX: every signal blocked; the caller's mask is
// left as it was), so a signal lands on the thread running the operation and interrupts the read it
// waits in. Windows has no such signals: a plain thread.
std::thread StartThreadWithoutSignals(std::function<void()> body);

}  // namespace kelvara::os
