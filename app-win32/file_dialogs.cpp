// GetOpenFileNameW and GetSaveFileNameW, explorer style, with no default extension or initial name.
#include "app-win32/file_dialogs.h"

#include <commdlg.h>

#include <filesystem>
#include <vector>

#include "shell/dialog_folder.h"

namespace kelvara::win32 {
namespace {

// Display name and pattern pairs, each closed by a null, the list by a second one.
constexpr wchar_t kAllFilesFilter[] = L"All Files (*.*)\0*.*\0";
constexpr wchar_t kSaveFilter[] = L"Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
// Room for a long path: the dialog fails rather than cut one.
constexpr DWORD kPathCapacity = 32768;

// The folder of the file last chosen in an open dialog and in a save dialog, for this run: a dialog
// whose field names no existing folder opens there, as the Qt program's do.
std::filesystem::path& LastFolder(bool save) {
  static std::filesystem::path open;
  static std::filesystem::path saved;
  return save ? saved : open;
}

std::optional<std::wstring> Run(HWND owner, const wchar_t* filter, DWORD flags, bool save,
                                const std::wstring& fieldPath) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  // The initial folder, not an initial name: the file name box starts empty.
  const std::wstring folder = shell::DialogStartFolder(fieldPath, LastFolder(save)).wstring();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = flags;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  std::wstring chosenPath(path.data());
  LastFolder(save) = std::filesystem::path(chosenPath).parent_path();
  return chosenPath;
}

}  // namespace

std::optional<std::wstring> ChooseOpenPath(HWND owner, const std::wstring& fieldPath) {
  return Run(owner, kAllFilesFilter, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, false, fieldPath);
}

std::optional<std::wstring> ChooseSavePath(HWND owner, const std::wstring& fieldPath) {
  return Run(owner, kSaveFilter, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, true, fieldPath);
}

}  // namespace kelvara::win32
