#include "merge/scratch_files.h"

#include <algorithm>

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
