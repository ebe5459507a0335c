// The recent-file list: the only thing the program keeps in its settings.
#pragma once

#include <string>
#include <vector>

namespace kelvara::win32 {

class RecentFileList {
 public:
  static constexpr size_t kMaxEntries = 4;

  // Puts `path` first, removing an earlier entry of the same path (in any letter case) and the oldest
  // beyond the limit.
  void Add(const std::wstring& path);
  const std::vector<std::wstring>& Entries() const { return m_entries; }

  // HKEY_CURRENT_USER\Software\Kelvara\Kelvara\Recent File List, values "File1" to "File4".
  void Read();
  void Write() const;

 private:
  std::vector<std::wstring> m_entries;
};

}  // namespace kelvara::win32
