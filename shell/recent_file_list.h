// The recent-file list: the only thing the program keeps in its settings. The policy is here; each
// desktop program stores the entries where its platform keeps settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::shell {

class RecentFileList {
 public:
  static constexpr size_t kMaxEntries = 4;
  // Where the entries are stored: this section, values "File1" to "File4".
  static constexpr const char* kSection = "Recent File List";
  static std::string EntryName(size_t index) { return "File" + std::to_string(index + 1); }

  // Whether two paths name the same entry: byte for byte, unless the platform says otherwise (the
  // Windows file system ignores letter case).
  using SamePath = bool (*)(std::string_view a, std::string_view b);
  explicit RecentFileList(SamePath samePath = nullptr);

  // Puts `path` first, removing an earlier entry of the same path and the oldest beyond the limit.
  void Add(const std::string& path);
  // The stored entries in their order; empty ones and repeats are skipped.
  void Load(const std::vector<std::string>& stored);
  const std::vector<std::string>& Entries() const { return m_entries; }

 private:
  bool Contains(std::string_view path) const;

  SamePath m_samePath;
  std::vector<std::string> m_entries;
};

}  // namespace kelvara::shell
