// The form services of the view realised on the Win32 form dialog: dialog-item texts and states,
// MessageBoxW, the common file dialogs, WM_LOGMESSAGE to the form, the worker thread and the frame.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "form/form_services.h"

class CKelvaraView;

namespace kelvara::win32 {

class Win32FormServices : public FormServices {
 public:
  // `form` is the form dialog (the view's window, which receives WM_LOGMESSAGE); `frame` owns the
  // message boxes and dialogs and is what CloseMainWindow closes; `fitFrameToForm` shrinks it.
  Win32FormServices(HWND form, HWND frame, std::function<void()> fitFrameToForm);
  // Waits for the worker: a job never outlives the view it writes to.
  ~Win32FormServices() override;
  Win32FormServices(const Win32FormServices&) = delete;
  Win32FormServices& operator=(const Win32FormServices&) = delete;

  void AttachView(CKelvaraView* view) { m_view = view; }
  // Lines posted from now on are dropped. UI thread.
  void BeginShutdown() { m_shuttingDown = true; }
  // Waits until the worker thread, if any was started, has ended; then frees the lines it left
  // queued. UI thread.
  void JoinWorker();
  // WM_LOGMESSAGE: hands the posted line to the view (or frees it once shutting down).
  void DeliverLogMessage(WPARAM text);

  std::string GetControlText(int id) override;
  void SetControlText(int id, const std::string& text) override;
  void UpdateLogText(size_t keep, std::string_view append) override;
  void RepaintControl(int id) override;
  bool IsButtonChecked(int id) override;
  void SetButtonCheck(int id, bool checked) override;
  MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                               MessageIcon icon) override;
  std::optional<std::string> ChooseFile(FileDialogKind kind) override;
  bool PostLogMessage(std::unique_ptr<std::string> text) override;
  void CloseMainWindow() override;
  bool StartWorker(ThreadProc proc, void* argument) override;
  void FitFrameToForm() override;

 private:
  HWND m_form;
  HWND m_frame;
  std::function<void()> m_fitFrameToForm;
  CKelvaraView* m_view = nullptr;
  std::atomic<bool> m_shuttingDown{false};
  std::thread m_worker;

  // Where each log update ended: its length in the view's bytes and in the edit's characters, so that
  // a rolled-back log is cut at the character that matches.
  struct LogMark {
    size_t bytes;
    size_t position;
  };
  std::vector<LogMark> m_logMarks;
};

// Shows the view's owner-less message boxes (a thread procedure given no view) with MessageBoxW.
void InstallOwnerlessMessageBox();

}  // namespace kelvara::win32
