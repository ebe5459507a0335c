// Dialogs and message boxes over the window they belong to. The system centres a message box on the
// screen, and a DS_CENTER dialog on the screen's work area: far from a window that is not in the middle.
#pragma once

#include <windows.h>

namespace kelvara::win32 {

// Moves `window` so that it is centred over `owner`, and wholly inside the work area of the owner's
// monitor where it fits there.
void CenterOver(HWND window, HWND owner);

// MessageBoxW, centred over `owner` (as MessageBoxW where there is none).
int CenteredMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);

}  // namespace kelvara::win32
