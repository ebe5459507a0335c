// The form services of the view realised on the Win32 form dialog: dialog-item texts and states,
// MessageBoxW, the common file dialogs, WM_LOGMESSAGE to the form, the worker thread and the frame.
#pragma once

#include <windows.h>

#include <functional>

#include "shell/desktop_services.h"

namespace kelvara::win32 {

class Win32FormServices : public shell::DesktopFormServices {
 public:
  // `form` is the form dialog (the view's window, which receives WM_LOGMESSAGE); `frame` owns the
  // message boxes and dialogs and is what CloseMainWindow closes; `fitFrameToForm` shrinks it.
  Win32FormServices(HWND form, HWND frame, std::function<void()> fitFrameToForm);
  // Ends a running job first: a job never outlives the view it writes to.
  ~Win32FormServices() override;
  Win32FormServices(const Win32FormServices&) = delete;
  Win32FormServices& operator=(const Win32FormServices&) = delete;

  // WM_LOGMESSAGE: hands the posted line to the view (or frees it once shutting down).
  void OnLogMessagePosted(WPARAM text);

  std::string GetControlText(int id) override;
  void SetControlText(int id, const std::string& text) override;
  void UpdateLogText(size_t keep, std::string_view append) override;
  void RepaintControl(int id) override;
  bool IsButtonChecked(int id) override;
  void SetButtonCheck(int id, bool checked) override;
  MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                               MessageIcon icon) override;
  std::optional<std::string> ChooseFile(FileDialogKind kind, const std::string& fieldPath) override;
  void CloseMainWindow() override;

 protected:
  bool QueueLogMessage(std::unique_ptr<std::string>& text) override;
  void DropQueuedLogMessages() override;

 private:
  HWND m_form;
  HWND m_frame;
};

// Shows the view's owner-less message boxes (a thread procedure given no view) with MessageBoxW.
void InstallOwnerlessMessageBox();

}  // namespace kelvara::win32
