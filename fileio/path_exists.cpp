// The find-first existence rule: a literal entry, or a wildcard match in the last component.
#include "fileio/path_exists.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace kelvara {

namespace {

// Whether any entry of `directory` matches `pattern`. Like a directory search, "." and ".." are
// entries too, so "dir/*" exists even for an empty folder.
bool AnyEntryMatches(const std::string& directory, const std::string& pattern) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (fnmatch(pattern.c_str(), entry->d_name, 0) == 0) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return true;

  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.find_first_of("*?") == std::string::npos) return false;
  // Only the last component is searched, as with a directory search: wildcards in a folder part fail.
  std::string directory = ".";
  if (slash == 0) directory = "/";
  else if (slash != std::string::npos) directory = path.substr(0, slash);
  return AnyEntryMatches(directory, name);
}

}  // namespace kelvara
