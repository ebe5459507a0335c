// Keeping the recent-file list.
#include "shell/recent_file_list.h"

#include <algorithm>

namespace kelvara::shell {
namespace {

// Add and Load both keep at most four entries, no two equal under m_samePath, which is this byte
// comparison when the constructor gets null.
bool SameBytes(std::string_view a, std::string_view b) { return a == b; }

}  // namespace

RecentFileList::RecentFileList(SamePath samePath) : m_samePath(samePath != nullptr ? samePath : &SameBytes) {}

bool RecentFileList::Contains(std::string_view path) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const std::string& entry) { return m_samePath(entry, path); });
}

void RecentFileList::Add(const std::string& path) {
  // With A, B, C held, adding C erases it first, giving C, A, B without a repeat.
  std::erase_if(m_entries, [&](const std::string& entry) { return m_samePath(entry, path); });
  m_entries.insert(m_entries.begin(), path);
  if (m_entries.size() > kMaxEntries) m_entries.resize(kMaxEntries);
}

void RecentFileList::Load(const std::vector<std::string>& stored) {
  m_entries.clear();
  for (const std::string& path : stored) {
    // Counts kept entries, so skipped ones use up no room.
    if (m_entries.size() == kMaxEntries) break;
    if (!path.empty() && !Contains(path)) m_entries.push_back(path);
  }
}

}  // namespace kelvara::shell
