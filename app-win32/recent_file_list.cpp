// Keeping the recent-file list and storing it in the per-user registry.
#include "app-win32/recent_file_list.h"

#include <windows.h>

#include <algorithm>

namespace kelvara::win32 {
namespace {

// Keeps at most four paths, newest first, and copies them to and from numbered values under one
// per-user registry key. Add changes only memory, so Write must follow for a change to last, while
// Read replaces whatever was in memory.
constexpr const wchar_t* kKey = L"Software\\Kelvara\\Kelvara\\Recent File List";

std::wstring EntryName(size_t index) { return L"File" + std::to_wstring(index + 1); }

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

}  // namespace

void RecentFileList::Add(const std::wstring& path) {
  // Erasing before inserting moves a known path to the front in its new spelling: A, B, C with b
  // added becomes b, A, C.
  std::erase_if(m_entries, [&path](const std::wstring& entry) { return SamePath(entry, path); });
  m_entries.insert(m_entries.begin(), path);
  if (m_entries.size() > kMaxEntries) m_entries.resize(kMaxEntries);
}

void RecentFileList::Read() {
  m_entries.clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (size_t i = 0; i < kMaxEntries; ++i) {
    wchar_t value[32768 / sizeof(wchar_t)] = {};
    // Holding back one zeroed character leaves 32766 bytes to fill, so text stored without a
    // terminator still ends; a longer value fails the query.
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, EntryName(i).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
      // A missing or unsuitable value is skipped and later ones move up.
      continue;
    }
    const std::wstring path(value);
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&path](const std::wstring& entry) { return SamePath(entry, path); });
    if (!path.empty() && !known) m_entries.push_back(path);
  }
  RegCloseKey(key);
}

void RecentFileList::Write() const {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  for (size_t i = 0; i < kMaxEntries; ++i) {
    if (i < m_entries.size()) {
      const std::wstring& path = m_entries[i];
      RegSetValueExW(key, EntryName(i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    } else {
      // Deletes values left from a longer list, which Read would otherwise bring back.
      RegDeleteValueW(key, EntryName(i).c_str());
    }
  }
  RegCloseKey(key);
}

}  // namespace kelvara::win32
