// The recent-file list in the per-user registry:
// HKEY_CURRENT_USER\Software\Kelvara\Kelvara\Recent File List, values "File1" to "File4".
#pragma once

#include <string_view>

namespace kelvara::shell {
class RecentFileList;
}  // namespace kelvara::shell

namespace kelvara::win32 {

// Whether two paths name the same entry: the file system ignores letter case.
bool SamePathIgnoringCase(std::string_view a, std::string_view b);

void ReadRecentFiles(shell::RecentFileList& list);
void WriteRecentFiles(const shell::RecentFileList& list);

}  // namespace kelvara::win32
