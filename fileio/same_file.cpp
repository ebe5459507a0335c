// NameSameFile: the identity of two paths, existing or not yet.
#include "fileio/same_file.h"

#include <filesystem>
#include <system_error>

#include "os/file_system.h"

namespace kelvara {
namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 in the core; a path built from a plain string would take the system's code page.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }
std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// As many links as the system follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// The path a create through `path` would make: while the last component is a symbolic link to nothing,
// its target (a relative one read from the link's folder). A loop, or a chain longer than the system
// follows, cannot be written through; the path then stands as given and its open fails on its own.
fs::path CreatedThrough(const fs::path& path) {
  fs::path current = path;
  std::error_code error;
  for (int links = 0; links < kMaxLinks; ++links) {
    if (!fs::is_symlink(fs::symlink_status(current, error)) || fs::exists(current, error)) return current;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return current;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return path;
}

// The path with its folders' links resolved, as far as it exists; a path the system cannot resolve
// (a loop) by its spelling alone.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

PathIdentity::PathIdentity(const std::string& path) : empty_(path.empty()) {
  if (empty_) return;
  created_ = CreatedThrough(FromUtf8(path));
  identified_ = os::Identify(ToUtf8(created_), id_) == 0;
}

const fs::path& PathIdentity::ResolvedPath() const {
  if (!resolved_) resolved_ = Resolved(created_);
  return *resolved_;
}

bool PathIdentity::SameFileAs(const PathIdentity& other) const {
  if (empty_ || other.empty_) return false;  // an empty path names nothing; its open fails on its own
  if (identified_ && other.identified_) return id_ == other.id_;
  return ResolvedPath() == other.ResolvedPath();
}

bool NameSameFile(const std::string& a, const std::string& b) {
  return PathIdentity(a).SameFileAs(PathIdentity(b));
}

}  // namespace kelvara
