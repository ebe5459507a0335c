// The about box: the application's icon, its version text and OK.
#include "app-win32/about_dialog.h"

#include "app-win32/centering.h"
#include "app-win32/dialog_scaling.h"
#include "app-win32/dialog_template.h"
#include "resources/form_template.h"

INT_PTR CAboutDlg::DoModal() {
  const UINT dpi = m_owner != nullptr ? GetDpiForWindow(m_owner) : GetDpiForSystem();
  const kelvara::win32::DialogTemplateBuffer buffer(kelvara::resources::AboutBoxTemplate(),
                                                    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, dpi);
  // The icon control loads icon 128 from this module.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), buffer.Get(), m_owner, &CAboutDlg::DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Over the window it belongs to, as the message boxes.
      kelvara::win32::CenterOver(dialog, GetWindow(dialog, GW_OWNER));
      kelvara::win32::DisableSystemDialogScaling(dialog);
      return TRUE;
    case WM_DPICHANGED: {
      // Moved to a monitor of another density: the controls in its font, the box where the system
      // suggests. The font lives as long as the box.
      kelvara::win32::UniqueFont font =
          kelvara::win32::CreateDialogFont(kelvara::resources::AboutBoxTemplate(), HIWORD(wParam));
      if (font == nullptr) return TRUE;
      kelvara::win32::RelayoutDialog(dialog, kelvara::resources::AboutBoxTemplate(), font.get());
      DeleteObject(reinterpret_cast<HFONT>(
          SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(font.release()))));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_NCDESTROY:
      DeleteObject(reinterpret_cast<HFONT>(GetWindowLongPtrW(dialog, DWLP_USER)));
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
