// The open and save dialogs with the program's filters and flags.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvara::win32 {

// An existing file, over all files. Nothing when the user cancels.
std::optional<std::wstring> ChooseOpenPath(HWND owner, const std::wstring& fieldPath = {});
// A file in an existing folder, text files offered first; no overwrite question (the operation asks
// later). Nothing when the user cancels.
std::optional<std::wstring> ChooseSavePath(HWND owner, const std::wstring& fieldPath = {});

}  // namespace kelvara::win32
