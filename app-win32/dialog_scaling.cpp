// Dialog fonts and control rectangles for a screen density.
#include "app-win32/dialog_scaling.h"

#include <string>

#include "app-win32/dialog_template.h"
#include "os/win32/utf16.h"

namespace kelvara::win32 {

// Turns a dialog's table, kept in dialog units, into pixels for a screen density. A caller makes
// the font with CreateDialogFont and hands it to RelayoutDialog, which measures it with
// DialogBaseUnits and places the controls by the result. The controls hold only the bare handle,
// so the caller must keep the font alive until they have been given another.
UniqueFont CreateDialogFont(const resources::DialogTemplate& dialog, UINT dpi) {
  LOGFONTW face{};
  // Negative, so the height is that of the characters without internal leading: 8 points at 144
  // dpi give -16.
  face.lfHeight = -MulDiv(dialog.pointSize, static_cast<int>(dpi), 72);
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = ANSI_CHARSET;  // as the template says
  const std::wstring name = os::win32::Wide(DialogFace(dialog.fontFace, dpi));
  lstrcpynW(face.lfFaceName, name.c_str(), LF_FACESIZE);
  return UniqueFont(CreateFontIndirectW(&face));
}

SIZE DialogBaseUnits(HFONT font) {
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  // 338 pixels for the letters give 338 / 26 = 13, then (13 + 1) / 2 = 7: the mean of 6.5, rounded
  // up.
  GetTextExtentPoint32W(dc, kLetters, 52, &letters);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  // The mean of 52 letters, rounded.
  return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

SIZE RelayoutDialog(HWND window, const resources::DialogTemplate& dialog, HFONT font) {
  const SIZE base = DialogBaseUnits(font);
  // With base units of 6 by 13, a control 50 units wide and 14 high becomes 75 by 23 pixels.
  const auto x = [&](int units) { return MulDiv(units, base.cx, 4); };
  const auto y = [&](int units) { return MulDiv(units, base.cy, 8); };
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The children are in creation order, which is the table's.
  HWND control = GetWindow(window, GW_CHILD);
  for (const resources::ControlTemplate& c : dialog.controls) {
    if (control == nullptr) break;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (c.kind == resources::ControlKind::Icon) flags |= SWP_NOSIZE;  // an icon keeps its own size
    SetWindowPos(control, nullptr, x(c.x), y(c.y), x(c.cx), y(c.cy), flags);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    control = GetWindow(control, GW_HWNDNEXT);
  }
  InvalidateRect(window, nullptr, TRUE);
  return {x(dialog.cx), y(dialog.cy)};
}

void DisableSystemDialogScaling(HWND window) {
  using SetBehavior = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
  // Looked up at run time, since a direct import would keep the program from starting where user32
  // lacks it.
  static const auto set = reinterpret_cast<SetBehavior>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior")));
  if (set != nullptr) set(window, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

}  // namespace kelvara::win32
