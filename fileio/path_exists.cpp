// The find-first existence rule: a literal entry, or a wildcard match in the last component.
#include "fileio/path_exists.h"

#include "os/file_system.h"

namespace kelvara {

bool PathExists(const std::string& path) {
  // An empty path names nothing; the file system is not asked.
  return !path.empty() && os::FindAny(path);
}

}  // namespace kelvara
