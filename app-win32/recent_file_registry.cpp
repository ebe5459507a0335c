// Storing the recent-file list in the per-user registry.
#include "app-win32/recent_file_registry.h"

#include <windows.h>

#include <string>
#include <vector>

#include "os/win32/utf16.h"
#include "shell/recent_file_list.h"

namespace kelvara::win32 {
namespace {

using os::win32::Utf8;
using os::win32::Wide;
using shell::RecentFileList;

// Carries the recent-file list between UTF-8 strings in memory and UTF-16 values in the current
// user's registry. Reading gathers the stored values in order and hands them to the list in one
// Load call; writing makes the numbered values match the list's entries. Key and value names come
// from the list class, so both directions use the same ones.
std::wstring KeyPath() { return L"Software\\Kelvara\\Kelvara\\" + Wide(RecentFileList::kSection); }
std::wstring EntryName(size_t index) { return Wide(RecentFileList::EntryName(index)); }

}  // namespace

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
  const std::wstring wideA = Wide(std::string(a));
  const std::wstring wideB = Wide(std::string(b));
  // The ordinal comparison ignores case without depending on the user's locale.
  return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

void ReadRecentFiles(RecentFileList& list) {
  std::vector<std::string> stored;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    for (size_t i = 0; i < RecentFileList::kMaxEntries; ++i) {
      wchar_t value[32768 / sizeof(wchar_t)] = {};
      DWORD size = sizeof value - sizeof(wchar_t);
      DWORD type = 0;
      const bool read = RegQueryValueExW(key, EntryName(i).c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
                        type == REG_SZ;
      // A value that can't be read becomes an empty string, so the ones after it keep their
      // positions.
      const std::wstring path = read ? std::wstring(value) : std::wstring();
      stored.push_back(Utf8(path.data(), path.size()));
    }
    RegCloseKey(key);
  }
  // Runs even when the key can't be opened, then with an empty vector.
  list.Load(stored);
}

void WriteRecentFiles(const RecentFileList& list) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::vector<std::string>& entries = list.Entries();
  for (size_t i = 0; i < RecentFileList::kMaxEntries; ++i) {
    if (i < entries.size()) {
      const std::wstring path = Wide(entries[i]);
      // The byte count includes the terminator: a path of 4 characters is stored as (4 + 1) * 2 =
      // 10 bytes.
      RegSetValueExW(key, EntryName(i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    } else {
      // Clears slots beyond the list's end, so old paths don't return at the next read.
      RegDeleteValueW(key, EntryName(i).c_str());
    }
  }
  RegCloseKey(key);
}

}  // namespace kelvara::win32
