// The hook behind NoteOutputOpened.
#include "fileio/run_control.h"

namespace kelvara {

namespace {
std::atomic<OutputOpenedHook> g_outputOpened{nullptr};
}  // namespace

void SetOutputOpenedHook(OutputOpenedHook hook) noexcept { g_outputOpened.store(hook); }

void NoteOutputOpened(const std::string& path, os::FileHandle file) {
  if (OutputOpenedHook hook = g_outputOpened.load()) hook(path, file);
}

}  // namespace kelvara
