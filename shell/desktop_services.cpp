// The worker, the posted log lines and the end of the view's work, as both desktop programs do them.
#include "shell/desktop_services.h"

#include <system_error>
#include <utility>

#include "form/kelvara_view.h"
#include "form/messages.h"

namespace kelvara::shell {

DesktopFormServices::DesktopFormServices(std::function<void()> fitFrameToForm)
    : m_fitFrameToForm(std::move(fitFrameToForm)) {}

DesktopFormServices::~DesktopFormServices() {
  // The derived class has shut down already; this only catches a thread nobody waited for.
  m_shuttingDown = true;
  if (m_worker.joinable()) m_worker.join();
}

bool DesktopFormServices::JobRunning() const { return m_view != nullptr && m_view->IsBusy(); }

bool DesktopFormServices::MayClose() {
  if (!JobRunning()) return true;
  ShowMessageBox(text::kBusy, "", MessageButtons::Ok, MessageIcon::None);
  return false;
}

void DesktopFormServices::ShutDown() {
  m_shuttingDown = true;
  if (JobRunning()) m_view->StopForShutDown();
  if (m_worker.joinable()) m_worker.join();
  // The worker has ended: nothing more is posted, and what it left queued goes now.
  DropQueuedLogMessages();
  m_view = nullptr;
}

void DesktopFormServices::DeliverLogMessage(std::unique_ptr<std::string> text) {
  if (m_view != nullptr && !m_shuttingDown.load()) m_view->OnLogMessage(std::move(text));
}

bool DesktopFormServices::PostLogMessage(std::unique_ptr<std::string> text) {
  if (m_shuttingDown.load()) return false;
  return QueueLogMessage(text);
}

bool DesktopFormServices::StartWorker(ThreadProc proc, void* argument) {
  // One job at a time: a previous worker has lowered the busy flag and is ending, or has ended.
  if (m_worker.joinable()) m_worker.join();
  try {
    m_worker = std::thread(proc, argument);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void DesktopFormServices::FitFrameToForm() {
  if (m_fitFrameToForm) m_fitFrameToForm();
}

}  // namespace kelvara::shell
