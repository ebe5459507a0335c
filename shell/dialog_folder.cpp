/*
 * Tries the field's path, then its parent, then the last folder, and takes the first that is a
 * folder on disk.
 */
#include "shell/dialog_folder.h"

#include <system_error>

namespace kelvara::shell {
namespace {

bool IsFolder(const std::filesystem::path& path) {
  // With the error code, a missing or unreadable path gives false instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path DialogStartFolder(const std::filesystem::path& fieldPath,
                                        const std::filesystem::path& lastFolder) {
  if (!fieldPath.empty()) {
    std::error_code error;
    // A bare name such as "a.txt" has an empty parent until it is made absolute.
    const std::filesystem::path absolute = std::filesystem::absolute(fieldPath, error);
    if (!error) {
      if (IsFolder(absolute)) return absolute.lexically_normal();
      // Only one level up is tried.
      const std::filesystem::path folder = absolute.parent_path();
      if (IsFolder(folder)) return folder.lexically_normal();
    }
  }
  if (!lastFolder.empty() && IsFolder(lastFolder)) return lastFolder;
  return {};
}

}  // namespace kelvara::shell
