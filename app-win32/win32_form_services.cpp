// Form services over the controls of the form dialog.
#include "app-win32/win32_form_services.h"

#include <algorithm>
#include <utility>

#include "app-win32/centering.h"
#include "app-win32/file_dialogs.h"
#include "app-win32/window_messages.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "os/win32/utf16.h"

namespace kelvara::win32 {
namespace {

using os::win32::Utf8;
using os::win32::Wide;

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  return Utf8(text.data(), static_cast<size_t>(std::max(copied, 0)));
}

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::Question:
      return MB_ICONQUESTION;
    case MessageIcon::None:
      break;
  }
  return 0;
}

void ShowOwnerlessBox(const std::string& text, const std::string& caption) {
  // A message box has its own loop: any thread may show one without a window of its own.
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), MB_OK);
}

}  // namespace

Win32FormServices::Win32FormServices(HWND form, HWND frame, std::function<void()> fitFrameToForm)
    : DesktopFormServices(std::move(fitFrameToForm)), m_form(form), m_frame(frame) {
  // The log's text is set by the program, and no line may be cut off by the edit's typing limit.
  SendDlgItemMessageW(m_form, IDC_ACTIVITY, EM_SETLIMITTEXT, 0, 0);
}

Win32FormServices::~Win32FormServices() { ShutDown(); }

void Win32FormServices::DropQueuedLogMessages() {
  // Each queued line is handed on, and dropped there: the window is shutting down.
  MSG message;
  while (PeekMessageW(&message, m_form, WM_LOGMESSAGE, WM_LOGMESSAGE, PM_REMOVE)) {
    OnLogMessagePosted(message.wParam);
  }
}

void Win32FormServices::OnLogMessagePosted(WPARAM text) {
  DeliverLogMessage(std::unique_ptr<std::string>(reinterpret_cast<std::string*>(text)));
}

std::string Win32FormServices::GetControlText(int id) {
  HWND control = GetDlgItem(m_form, id);
  return control != nullptr ? WindowText(control) : std::string();
}

void Win32FormServices::SetControlText(int id, const std::string& text) {
  if (id == IDC_ACTIVITY) m_logMarks.Clear();
  SetDlgItemTextW(m_form, id, Wide(text).c_str());
}

void Win32FormServices::UpdateLogText(size_t keep, std::string_view append) {
  HWND log = GetDlgItem(m_form, IDC_ACTIVITY);
  if (log == nullptr) return;
  // The view keeps either nothing or the log as an earlier update left it: cut back to that mark.
  const size_t position = m_logMarks.CutAt(keep);
  const std::wstring wide = Wide(std::string(append));
  if (position == 0) {
    SetWindowTextW(log, wide.c_str());
  } else {
    // The log's lines already end in CR LF, as a multi-line edit wants them.
    SendMessageW(log, EM_SETSEL, position, -1);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    // Like a text set whole, the box shows the log from its first line.
    SendMessageW(log, EM_SETSEL, 0, 0);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
  }
  m_logMarks.Mark(keep + append.size(), position + wide.size());
}

void Win32FormServices::RepaintControl(int id) {
  // A synchronous operation holds the UI thread: the control is painted here and now.
  if (HWND control = GetDlgItem(m_form, id)) {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

bool Win32FormServices::IsButtonChecked(int id) { return IsDlgButtonChecked(m_form, id) == BST_CHECKED; }

void Win32FormServices::SetButtonCheck(int id, bool checked) {
  if (GetDlgItem(m_form, id) != nullptr) CheckDlgButton(m_form, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

MessageAnswer Win32FormServices::ShowMessageBox(const std::string& text, const std::string& caption,
                                                MessageButtons buttons, MessageIcon icon) {
  const std::wstring title = Wide(caption.empty() ? std::string(kApplicationTitle) : caption);
  const UINT style = (buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK) | IconStyle(icon);
  switch (CenteredMessageBox(m_frame, Wide(text).c_str(), title.c_str(), style)) {
    case IDOK:
      return MessageAnswer::Ok;
    case IDYES:
      return MessageAnswer::Yes;
    case IDNO:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Cancel;
  }
}

std::optional<std::string> Win32FormServices::ChooseFile(FileDialogKind kind, const std::string& fieldPath) {
  const std::wstring field = Wide(fieldPath);
  const std::optional<std::wstring> path =
      kind == FileDialogKind::Open ? ChooseOpenPath(m_frame, field) : ChooseSavePath(m_frame, field);
  if (!path) return std::nullopt;
  return Utf8(path->data(), path->size());
}

bool Win32FormServices::QueueLogMessage(std::unique_ptr<std::string>& text) {
  // Posted messages to one window arrive in the order posted, on the window's (the UI) thread.
  if (!PostMessageW(m_form, WM_LOGMESSAGE, reinterpret_cast<WPARAM>(text.get()), 0)) return false;
  text.release();  // the message owns it now
  return true;
}

void Win32FormServices::CloseMainWindow() {
  // Posted: the button's handler returns before the window goes.
  PostMessageW(m_frame, WM_CLOSE, 0, 0);
}

void InstallOwnerlessMessageBox() { SetOwnerlessMessageBox(&ShowOwnerlessBox); }

}  // namespace kelvara::win32
