// The part of the form services that both desktop programs decide alike: one worker thread at a time
// and the order in which the view's work ends, the log lines posted from the worker, the log box's
// roll-back marks, no closing while an operation or a job runs, and the frame fitted to the form. Each
// toolkit adds the controls, the boxes and dialogs, and its own queue to the UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "form/form_services.h"
#include "shell/log_marks.h"

class CKelvaraView;

namespace kelvara::shell {

class DesktopFormServices : public FormServices {
 public:
  // `fitFrameToForm` shrinks the frame around the form.
  explicit DesktopFormServices(std::function<void()> fitFrameToForm);
  DesktopFormServices(const DesktopFormServices&) = delete;
  DesktopFormServices& operator=(const DesktopFormServices&) = delete;

  // The view that receives posted log lines and whose jobs ShutDown ends. Set once the view exists.
  void AttachView(CKelvaraView* view) { m_view = view; }

  // Whether an operation or a job runs now.
  bool JobRunning() const;
  // Whether the frame may close: not while a run goes on, and the user is told so (as the form's Exit
  // button tells). UI thread.
  bool MayClose();
  // Ends the view's work before the view goes: lines posted from now on are dropped, a running
  // operation is stopped and a job aborted (compression polls the flag), its thread is waited for, and
  // the lines it left queued are freed. The view is detached. UI thread; a second call does nothing
  // more.
  void ShutDown();

  bool PostLogMessage(std::unique_ptr<std::string> text) final;
  bool StartWorker(ThreadProc proc, void* argument) final;
  void FitFrameToForm() final;

 protected:
  // The derived destructor calls ShutDown first: a job never outlives the view it writes to.
  ~DesktopFormServices() override;

  // UI thread: hands a line that was posted to the view, or frees it once shutting down.
  void DeliverLogMessage(std::unique_ptr<std::string> text);
  // Queues `text` for DeliverLogMessage on the UI thread, in the order posted, from any thread; takes
  // the line when it succeeds and never waits for the UI thread.
  virtual bool QueueLogMessage(std::unique_ptr<std::string>& text) = 0;
  // Frees the lines still queued. Called once the worker has ended.
  virtual void DropQueuedLogMessages() = 0;

  LogMarks m_logMarks;

 private:
  std::function<void()> m_fitFrameToForm;
  CKelvaraView* m_view = nullptr;
  std::atomic<bool> m_shuttingDown{false};
  std::thread m_worker;
};

}  // namespace kelvara::shell
