// GetOpenFileNameW and GetSaveFileNameW, explorer style, with no default extension or initial name.
#include "app-win32/file_dialogs.h"

#include <commdlg.h>

#include <vector>

namespace kelvara::win32 {
namespace {

// Display name and pattern pairs, each closed by a null, the list by a second one.
constexpr wchar_t kAllFilesFilter[] = L"All Files (*.*)\0*.*\0";
constexpr wchar_t kSaveFilter[] = L"Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
// Room for a long path: the dialog fails rather than cut one.
constexpr DWORD kPathCapacity = 32768;

std::optional<std::wstring> Run(HWND owner, const wchar_t* filter, DWORD flags, bool save) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.Flags = flags;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  return std::wstring(path.data());
}

}  // namespace

std::optional<std::wstring> ChooseOpenPath(HWND owner) {
  return Run(owner, kAllFilesFilter, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, false);
}

std::optional<std::wstring> ChooseSavePath(HWND owner) {
  return Run(owner, kSaveFilter, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, true);
}

}  // namespace kelvara::win32
