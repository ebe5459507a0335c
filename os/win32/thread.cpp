// Helper threads on Windows: no signals to keep away (Ctrl-C comes on a thread of the system's own),
// so a plain thread.
#include "os/thread.h"

namespace kelvara::os {

std::thread StartThreadWithoutSignals(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace kelvara::os
