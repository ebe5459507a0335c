// The form services of the view realised with Qt widgets: control texts and states, message boxes,
// file dialogs, the log-message queue to the UI thread, the worker thread and the frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "shell/desktop_services.h"

class CKelvaraView;

namespace kelvara::app {

class FormWidget;

class QtFormServices : public QObject, public shell::DesktopFormServices {
  Q_OBJECT

 public:
  // `mainWindow` owns the message boxes and dialogs and is what CloseMainWindow closes;
  // `fitFrameToForm` shrinks it around the form.
  QtFormServices(FormWidget& form, QWidget& mainWindow, std::function<void()> fitFrameToForm);
  // Ends a running job first: a job never outlives the view it writes to.
  ~QtFormServices() override;
  QtFormServices(const QtFormServices&) = delete;
  QtFormServices& operator=(const QtFormServices&) = delete;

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
  bool event(QEvent* event) override;
  bool QueueLogMessage(std::unique_ptr<std::string>& text) override;
  void DropQueuedLogMessages() override;

 private:
  FormWidget& m_form;
  QWidget& m_mainWindow;
  QElapsedTimer m_sinceLogPainted;
};

// Shows the view's owner-less message boxes (a thread procedure given no view) with QMessageBox.
void InstallOwnerlessMessageBox();

}  // namespace kelvara::app
