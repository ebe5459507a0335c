// The plain and the extended forms of a Win32 path.
#include "os/win32/system_path.h"

#include <windows.h>

#include "os/win32/utf16.h"

namespace kelvara::os::win32 {

namespace {

// The longest full path that every plain call takes: a folder's path leaves room for an 8.3 name.
constexpr DWORD kPlainLimit = MAX_PATH - 12;

}  // namespace

std::wstring SystemPath(const std::string& path) {
  std::wstring wide = Wide(path);
  if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
  // The full form: relative to the current folder, '/' made '\', '.' and '..' resolved.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0 || needed - 1 < kPlainLimit) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  if (full.starts_with(L"\\\\.\\")) return wide;  // a device
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace kelvara::os::win32
