// The main window: builds the form dialog and its view, routes the menu and accelerator commands, and
// scrolls the form.
#include "app-win32/main_frame.h"

#include <utility>

#include "app-win32/dialog_scaling.h"
#include "app-win32/dialog_template.h"
#include "app-win32/resource.h"
#include "app-win32/win32_form_services.h"
#include "app-win32/window_messages.h"
#include "form/control_ids.h"
#include "form/form_commands.h"
#include "form/kelvara_view.h"
#include "resources/form_template.h"
#include "shell/scroll_fit.h"

using kelvara::win32::Win32FormServices;

namespace {

constexpr int kScrollLine = 16;  // pixels per scroll-bar arrow click

// The edit commands of the accelerator table go to the focused edit, so the usual keys work there.
void ForwardEditCommand(int command) {
  HWND focus = GetFocus();
  wchar_t className[16] = {};
  if (focus == nullptr || GetClassNameW(focus, className, 16) == 0 || lstrcmpiW(className, L"Edit") != 0)
    return;
  switch (command) {
    case ID_EDIT_UNDO:
      SendMessageW(focus, WM_UNDO, 0, 0);
      break;
    case ID_EDIT_CUT:
      SendMessageW(focus, WM_CUT, 0, 0);
      break;
    case ID_EDIT_COPY:
      SendMessageW(focus, WM_COPY, 0, 0);
      break;
    case ID_EDIT_PASTE:
      SendMessageW(focus, WM_PASTE, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace

bool CMainFrame::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = &CMainFrame::WindowProc;
  cls.hInstance = instance;
  cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  cls.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kelvara::win32::kFrameClass;
  return RegisterClassExW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CMainFrame::CMainFrame(AppCommands appCommands) : m_appCommands(std::move(appCommands)) {}

CMainFrame::~CMainFrame() {
  if (m_window != nullptr) DestroyWindow(m_window);
}

bool CMainFrame::Create(HINSTANCE instance) {
  // The default size: the work area less a margin. FitToForm shrinks it around the form, so the whole
  // form shows wherever the screen is large enough.
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = (work.right - work.left) - 32;
  const int height = (work.bottom - work.top) - 32;
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  m_window = CreateWindowExW(WS_EX_CLIENTEDGE, kelvara::win32::kFrameClass, L"Kelvara",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, work.left + 16, work.top + 16, width,
                             height, nullptr, menu, instance, this);
  return m_window != nullptr && m_form != nullptr;
}

bool CMainFrame::CreateForm() {
  const kelvara::resources::DialogTemplate& form = kelvara::resources::MainFormTemplate();
  const kelvara::win32::DialogTemplateBuffer buffer(form, WS_CHILD | WS_VISIBLE, GetDpiForWindow(m_window));
  auto* instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_window, GWLP_HINSTANCE));
  m_form = CreateDialogIndirectParamW(instance, buffer.Get(), m_window, &CMainFrame::FormProc,
                                      reinterpret_cast<LPARAM>(this));
  if (m_form == nullptr) return false;
  kelvara::win32::DisableSystemDialogScaling(m_form);
  m_services = std::make_unique<Win32FormServices>(m_form, m_window, [this] { FitToForm(); });
  m_view = std::make_unique<CKelvaraView>(*m_services);
  m_services->AttachView(m_view.get());
  return true;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* frame = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    frame->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (frame == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return frame->HandleMessage(message, wParam, lParam);
}

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return CreateForm() ? 0 : -1;
    case WM_SIZE:
      LayoutForm();
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) RememberFocus();
      return DefWindowProcW(m_window, message, wParam, lParam);
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      // A job must not outlive the view: the end of the logon waits until it has ended.
      return m_services != nullptr && m_services->JobRunning() ? FALSE : TRUE;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_NCDESTROY: {
      HWND window = m_window;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      m_window = nullptr;
      m_form = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

INT_PTR CALLBACK CMainFrame::FormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(form, DWLP_USER, lParam);
    return FALSE;  // the frame decides where the focus goes
  }
  auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(form, DWLP_USER));
  if (frame == nullptr) return FALSE;
  switch (message) {
    case kelvara::win32::WM_LOGMESSAGE:
      if (frame->m_services) frame->m_services->OnLogMessagePosted(wParam);
      SetWindowLongPtrW(form, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_COMMAND:
      // A control took the focus (by the mouse, the keyboard or the program).
      if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) {
        frame->KeepDefaultWithFocus(reinterpret_cast<HWND>(lParam));
        return TRUE;
      }
      // Enter and Escape of the dialog manager (IDOK, IDCANCEL) are no buttons of the form.
      if (HIWORD(wParam) == BN_CLICKED && frame->m_view)
        kelvara::RunFormCommand(*frame->m_view, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void CMainFrame::OnCommand(int command) {
  switch (command) {
    case ID_APP_EXIT:
      SendMessageW(m_window, WM_CLOSE, 0, 0);
      return;
    case ID_FILE_SAVE:  // the document holds nothing, and no file may lose its content to a save
    case ID_NEXT_PANE:  // one pane only
    case ID_PREV_PANE:
      return;
    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
      ForwardEditCommand(command);
      return;
    default:
      if (m_appCommands) m_appCommands(command);
      return;
  }
}

void CMainFrame::RememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && m_form != nullptr && IsChild(m_form, focus)) m_lastFocus = focus;
}

void CMainFrame::RestoreFocus() {
  if (m_form == nullptr) return;
  HWND focus = m_lastFocus;
  if (focus != nullptr && IsWindow(focus) && IsChild(m_form, focus) && IsWindowVisible(focus) &&
      IsWindowEnabled(focus)) {
    SetFocus(focus);
  } else {
    SetFocus(m_form);  // the dialog focuses its first control
  }
}

namespace {

bool IsPushButton(HWND window) {
  wchar_t className[16] = {};
  if (window == nullptr || GetClassNameW(window, className, 16) == 0 || lstrcmpiW(className, L"Button") != 0)
    return false;
  const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

void CMainFrame::KeepDefaultWithFocus(HWND focused) {
  // No control of the form is IDOK: Enter in a field then presses nothing, as before.
  const bool pushButton = IsPushButton(focused);
  SendMessageW(m_form, DM_SETDEFID, pushButton ? GetDlgCtrlID(focused) : IDOK, 0);
  for (HWND child = GetWindow(m_form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsPushButton(child)) continue;
    const LONG wanted = child == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) != wanted)
      SendMessageW(child, BM_SETSTYLE, wanted, TRUE);
  }
}

void CMainFrame::OnClose() {
  // Every way of closing is refused while a job runs, as the form's Exit refuses.
  if (m_services != nullptr && !m_services->MayClose()) return;
  DestroyWindow(m_window);
}

void CMainFrame::OnDestroy() {
  if (m_services) m_services->ShutDown();
  m_view.reset();
  m_services.reset();
  PostQuitMessage(0);
}

SIZE CMainFrame::FormSize() const {
  RECT rect{};
  GetWindowRect(m_form, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

// The fit of the form in the client area as it would be with no scroll bar shown.
kelvara::shell::ScrollFit FitOf(HWND window, SIZE form) {
  RECT client{};
  GetClientRect(window, &client);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const int barX = GetSystemMetrics(SM_CXVSCROLL);
  const int barY = GetSystemMetrics(SM_CYHSCROLL);
  const kelvara::shell::Extent area{static_cast<int>(client.right) + ((style & WS_VSCROLL) ? barX : 0),
                                    static_cast<int>(client.bottom) + ((style & WS_HSCROLL) ? barY : 0)};
  return kelvara::shell::FitContent(area, {static_cast<int>(form.cx), static_cast<int>(form.cy)},
                                    {barX, barY});
}

}  // namespace

void CMainFrame::FitToForm() {
  const kelvara::shell::ScrollFit fit = FitOf(m_window, FormSize());
  if (fit.shrink.width == 0 && fit.shrink.height == 0) return;
  RECT window{};
  GetWindowRect(m_window, &window);
  SetWindowPos(m_window, nullptr, 0, 0, window.right - window.left - fit.shrink.width,
               window.bottom - window.top - fit.shrink.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::LayoutForm() {
  if (m_form == nullptr || m_inLayout) return;
  m_inLayout = true;
  const SIZE form = FormSize();
  const kelvara::shell::ScrollFit fit = FitOf(m_window, form);
  ShowScrollBar(m_window, SB_HORZ, fit.scrollsX);
  ShowScrollBar(m_window, SB_VERT, fit.scrollsY);
  RECT client{};
  GetClientRect(m_window, &client);
  int position[2] = {0, 0};
  const int bars[2] = {SB_HORZ, SB_VERT};
  const bool scrolls[2] = {fit.scrollsX, fit.scrollsY};
  const int page[2] = {client.right, client.bottom};
  const int range[2] = {static_cast<int>(form.cx), static_cast<int>(form.cy)};
  for (int i = 0; i < 2; ++i) {
    if (!scrolls[i]) continue;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, range[i] - 1, static_cast<UINT>(page[i]), 0, 0};
    SetScrollInfo(m_window, bars[i], &info, TRUE);
    info.fMask = SIF_POS;
    GetScrollInfo(m_window, bars[i], &info);
    position[i] = info.nPos;
  }
  SetWindowPos(m_form, nullptr, -position[0], -position[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_inLayout = false;
}

void CMainFrame::OnDpiChanged(UINT dpi, const RECT& suggested) {
  // The form first, in the font and base units of the new density; then the window, where the system
  // suggests, which also lays the form out in it again.
  const kelvara::resources::DialogTemplate& form = kelvara::resources::MainFormTemplate();
  kelvara::win32::UniqueFont font = kelvara::win32::CreateDialogFont(form, dpi);
  if (font == nullptr) return;
  const SIZE size = kelvara::win32::RelayoutDialog(m_form, form, font.get());
  m_formFont = std::move(font);  // after the controls have let go of the old one
  SetWindowPos(m_form, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutForm();
}

void CMainFrame::Scroll(int bar, int code) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(m_window, bar, &info)) return;
  int position = info.nPos;
  switch (code) {
    case SB_LINEUP:
      position -= kScrollLine;
      break;
    case SB_LINEDOWN:
      position += kScrollLine;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(m_window, bar, &info, TRUE);  // clamps to the range
  LayoutForm();
}
