// The find-first existence rule shared by DosObjC and CEFileObject.
#pragma once

#include <string>

namespace kelvara {

// False for an empty path. True when the file system has an entry under the path (a directory, or a
// symbolic link even when it dangles), or when the last component holds the wildcards * or ? and any
// entry of its directory matches it.
bool PathExists(const std::string& path);

}  // namespace kelvara
