// Whether two paths lead to one file, for refusing an output that would overwrite an input or the
// other output.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "os/file_system.h"

namespace kelvara {

// True when `a` and `b` name one file: by identity (device and inode, or volume and file index) when both
// exist, otherwise by their resolved spelling, which catches two outputs about to be created under one name.
// A last component that is a dangling symbolic link stands for the file a write through it would create.
// False when either path is empty.
bool NameSameFile(const std::string& a, const std::string& b);

// What NameSameFile looks up of one path, looked up once: an output is held against a thousand inputs.
class PathIdentity {
 public:
  explicit PathIdentity(const std::string& path);
  // NameSameFile of the two paths.
  bool SameFileAs(const PathIdentity& other) const;

 private:
  const std::filesystem::path& ResolvedPath() const;

  bool empty_;
  std::filesystem::path created_;  // the file a write through the path reaches
  bool identified_ = false;        // the file exists, as `id_`
  os::FileId id_;
  mutable std::optional<std::filesystem::path> resolved_;  // worked out when first compared by spelling
};

}  // namespace kelvara
