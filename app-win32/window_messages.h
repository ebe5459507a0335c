// The window classes and private messages of the Windows program, known to its tests too.
#pragma once

#include <windows.h>

namespace kelvara::win32 {

// The main frame's window class.
inline constexpr const wchar_t* kFrameClass = L"KelvaraMainFrame";

// A log line posted by a worker: the first parameter is an owned std::string*, the second unused.
inline constexpr UINT WM_LOGMESSAGE = WM_APP + 1;

}  // namespace kelvara::win32
