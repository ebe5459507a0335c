// The form services of the view realised with Qt widgets: control texts and states, message boxes,
// file dialogs, the log-message queue to the UI thread, the worker thread and the frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "form/form_services.h"

class CKelvaraView;

namespace kelvara::app {

class FormWidget;

class QtFormServices : public QObject, public FormServices {
  Q_OBJECT

 public:
  // `mainWindow` owns the message boxes and dialogs and is what CloseMainWindow closes;
  // `fitFrameToForm` shrinks it around the form.
  QtFormServices(FormWidget& form, QWidget& mainWindow, std::function<void()> fitFrameToForm);
  // Waits for the worker: a job never outlives the view it writes to.
  ~QtFormServices() override;
  QtFormServices(const QtFormServices&) = delete;
  QtFormServices& operator=(const QtFormServices&) = delete;

  // The view that receives posted log lines. Set once the view exists.
  void AttachView(CKelvaraView* view) { m_view = view; }
  // Lines posted from now on are dropped, and lines still queued are not delivered. UI thread.
  void BeginShutdown();
  // Waits until the worker thread, if any was started, has ended. UI thread.
  void JoinWorker();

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

 protected:
  bool event(QEvent* event) override;

 private:
  FormWidget& m_form;
  QWidget& m_mainWindow;
  std::function<void()> m_fitFrameToForm;
  CKelvaraView* m_view = nullptr;
  std::atomic<bool> m_shuttingDown{false};
  std::thread m_worker;

  // Where each log update ended: its length in the view's bytes and in the box's characters, so that a
  // rolled-back log is cut at the character that matches.
  struct LogMark {
    size_t bytes;
    int position;
  };
  std::vector<LogMark> m_logMarks;
  QElapsedTimer m_sinceLogPainted;
};

// Shows the view's owner-less message boxes (a thread procedure given no view) with QMessageBox.
void InstallOwnerlessMessageBox();

}  // namespace kelvara::app
