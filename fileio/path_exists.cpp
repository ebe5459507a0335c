// The find-first existence rule: a literal entry, or a wildcard match in the last component.
#include "fileio/path_exists.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

namespace kelvara {

namespace {

// Whether `name` matches `pattern`, in which * stands for any run of characters and ? for any one
// character. Every other character stands for itself, [ and \ included, as in a directory search:
// fnmatch would read brackets as a class and a backslash as an escape, both legal in file names.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;  // the last * seen, to let it take one more character
  size_t starTaken = 0;                  // where the name stood when that * was met, plus what it took
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starTaken = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++starTaken;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Whether any entry of `directory` matches `pattern`. Like a directory search, "." and ".." are
// entries too, so "dir/*" exists even for an empty folder.
bool AnyEntryMatches(const std::string& directory, const std::string& pattern) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (WildcardMatch(pattern, entry->d_name)) {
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
