// The hooks behind NoteOutputOpened and DiscardOutput.
#include "fileio/run_control.h"

namespace kelvara {

namespace {
// Each event has one process-wide hook in an atomic pointer, loaded once per report so that the
// null check and the call see the same value.
std::atomic<OutputOpenedHook> g_outputOpened{nullptr};
std::atomic<OutputDiscardedHook> g_outputDiscarded{nullptr};
}  // namespace

void SetOutputOpenedHook(OutputOpenedHook hook) noexcept { g_outputOpened.store(hook); }

void NoteOutputOpened(const std::string& path, os::FileHandle file) {
  if (OutputOpenedHook hook = g_outputOpened.load()) hook(path, file);
}

void SetOutputDiscardedHook(OutputDiscardedHook hook) noexcept { g_outputDiscarded.store(hook); }

os::ErrorCode DiscardOutput(const std::string& path) {
  bool emptied = false;
  const os::ErrorCode error = os::DiscardOutput(path, emptied);
  if (error == 0) {
    // A failed discard is not reported to the hook; the caller gets only the error.
    if (OutputDiscardedHook hook = g_outputDiscarded.load()) hook(path, emptied);
  }
  return error;
}

}  // namespace kelvara
