// The scratch files of a union in rounds: made under fresh names beside the output, removed on every
// way out of the run.
#include "merge/scratch_files.h"

#include <algorithm>

#include "fileio/run_control.h"

namespace kelvara::merge {

namespace {
// Names tried before giving up: others only collide with a name left by a run of the same process id.
constexpr int kNameAttempts = 1000;
}  // namespace

ScratchFiles::ScratchFiles(const std::string& outPath)
    : prefix_(os::FolderOf(outPath) + ".kelvara-union-" + std::to_string(os::ProcessId()) + "-") {}

ScratchFiles::~ScratchFiles() {
  for (const std::string& path : live_) os::RemoveFile(path);
}

os::ErrorCode ScratchFiles::Create(std::string& path, os::FileHandle& file) {
  os::ErrorCode error = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    path = prefix_ + std::to_string(next_++) + ".tmp";
    error = os::CreateExclusive(path, file);
    if (error == 0) {
      live_.push_back(path);
      // A front end that removes a stopped run's outputs takes these too, should it have to end at once.
      NoteOutputOpened(path, file);
      return 0;
    }
    if (error != os::AlreadyExists()) break;
  }
  return error;
}

void ScratchFiles::Remove(const std::string& path) {
  const auto found = std::find(live_.begin(), live_.end(), path);
  if (found == live_.end()) return;
  os::RemoveFile(path);
  live_.erase(found);
}

}  // namespace kelvara::merge
