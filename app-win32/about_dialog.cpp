// The about box: the application's icon, its version text and OK.
#include "app-win32/about_dialog.h"

#include "app-win32/centering.h"
#include "app-win32/dialog_template.h"
#include "resources/form_template.h"

INT_PTR CAboutDlg::DoModal() {
  const kelvara::win32::DialogTemplateBuffer buffer(kelvara::resources::AboutBoxTemplate(),
                                                    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  // The icon control loads icon 128 from this module.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), buffer.Get(), m_owner, &CAboutDlg::DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Over the window it belongs to, as the message boxes.
      kelvara::win32::CenterOver(dialog, GetWindow(dialog, GW_OWNER));
      return TRUE;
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
