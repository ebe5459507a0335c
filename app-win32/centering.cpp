// Centring over the owner: directly for the program's own dialogs, through a one-shot hook for message
// boxes, whose window exists only inside MessageBoxW.
#include "app-win32/centering.h"

#include <algorithm>

namespace kelvara::win32 {
namespace {

// The message box being opened on this thread, and its owner.
thread_local HHOOK t_hook = nullptr;
thread_local HWND t_owner = nullptr;

LRESULT CALLBACK CenterOnActivate(int code, WPARAM wParam, LPARAM lParam) {
  HHOOK hook = t_hook;
  if (code == HCBT_ACTIVATE && hook != nullptr) {
    // The first window activated is the box itself: centre it, and the hook has done its work.
    CenterOver(reinterpret_cast<HWND>(wParam), t_owner);
    UnhookWindowsHookEx(hook);
    t_hook = nullptr;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void CenterOver(HWND window, HWND owner) {
  RECT box{};
  RECT over{};
  if (owner == nullptr || !GetWindowRect(window, &box) || !GetWindowRect(owner, &over)) return;
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  LONG x = over.left + ((over.right - over.left) - width) / 2;
  LONG y = over.top + ((over.bottom - over.top) - height) / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CenteredMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
  if (owner != nullptr && t_hook == nullptr) {
    t_owner = owner;
    t_hook = SetWindowsHookExW(WH_CBT, &CenterOnActivate, nullptr, GetCurrentThreadId());
  }
  const int answer = MessageBoxW(owner, text, caption, style);
  // A box that was never activated leaves the hook in place: it goes now.
  if (t_hook != nullptr) {
    UnhookWindowsHookEx(t_hook);
    t_hook = nullptr;
  }
  return answer;
}

}  // namespace kelvara::win32
