// NoteOutputOpened and DiscardOutput tell the owner of the running run's outputs.
#include "fileio/run_control.h"

#include "fileio/run_outputs.h"

namespace kelvara {

void NoteOutputOpened(const std::string& path, os::FileHandle file) {
  if (RunOutputs* outputs = CurrentRunOutputs()) outputs->NoteOpened(path, file);
}

os::ErrorCode DiscardOutput(const std::string& path) {
  bool emptied = false;
  const os::ErrorCode error = os::DiscardOutput(path, emptied);
  if (error == 0) {
    if (RunOutputs* outputs = CurrentRunOutputs()) outputs->NoteDiscarded(path, emptied);
  }
  return error;
}

}  // namespace kelvara
