// The file operations on the worker thread: their launch, the reporter that carries what they say to
// the UI thread, and the one call at a time that the worker hands to the UI thread and waits on (the
// overwrite question, a message box, the progress line).
#include <string>
#include <utility>

#include "fileio/run_outputs.h"
#include "form/busy_scope.h"
#include "form/kelvara_view.h"
#include "os/cancel_reads.h"

namespace {

// An operation's reporter on the worker. Log lines are posted and never waited on; what must happen in
// order with them on the UI thread (the snapshot and the progress line that rolls back to it) or must
// be answered there (a message box, the question) is run there while the operation waits. Run on the
// UI thread itself (a front end that runs its worker inline), it is the view.
class OperationReporter final : public kelvara::Reporter {
 public:
  explicit OperationReporter(CKelvaraView& view) : view_(view), onUiThread_(view.OnUiThread()) {}

  void Log(std::string_view line) override {
    if (onUiThread_) {
      view_.Log(line);
    } else {
      view_.PostLog(line);
    }
  }
  void LogError(std::string_view line) override {
    if (onUiThread_) {
      view_.LogError(line);
    } else {
      view_.PostError(line);
    }
  }
  void Alert(std::string_view text) override {
    view_.CallOnUiThread([&] { view_.Alert(text); });
  }
  // A question that cannot be asked (the window is closing down) is a No: nothing is written.
  bool Ask(std::string_view question) override {
    bool yes = false;
    view_.CallOnUiThread([&] { yes = view_.Ask(question); });
    return yes;
  }
  void TakeSnapshot() override {
    view_.CallOnUiThread([this] { view_.TakeSnapshot(); });
  }
  void Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) override {
    view_.CallOnUiThread([&] { view_.Progress(count, bytesDone, bytesTotal); });
  }
  const kelvara::StopToken& Stop() const override { return view_.Stop(); }

 private:
  CKelvaraView& view_;
  const bool onUiThread_;
};

// After a stopped run: removes the outputs it left, as the run closed them, and logs one line for each
// that went, and for each it discarded itself.
void RemoveStoppedOutputs(kelvara::RunOutputs& outputs, kelvara::Reporter& reporter) {
  outputs.RemoveAll(
      [](const kelvara::os::OutputRecord& record) { return kelvara::os::RemoveOutput(record); },
      [&](const char* shown, kelvara::os::OutputRemoval removal) {
        reporter.Log(std::string(removal == kelvara::os::OutputRemoval::kEmptied ? "Aborted; emptied "
                                                                                 : "Aborted; removed ") +
                     shown);
      });
}

}  // namespace

void CKelvaraView::LaunchOperation(std::function<kelvara::RunOutcome(kelvara::Reporter&)> operation) {
  m_operation = std::move(operation);
  StartRun(&DoOperationThread, /*abortRequestsStop=*/true);
}

void CKelvaraView::StartRun(kelvara::ThreadProc proc, bool abortRequestsStop) {
  // Nothing runs, so no worker still looks at the previous token.
  m_runStop = std::make_unique<kelvara::StopToken>();
  m_bAbortStopsRun = abortRequestsStop;
  // Raised here, before the worker exists, so that no second launch can slip in before the run's own
  // first step raises it.
  m_bBusy = 1;
  if (!m_form.StartWorker(proc, this)) {
    m_bBusy = 0;
    LogError("*E* Unable to start the worker thread.");
  }
}

void CKelvaraView::RunOperationJob() {
  kelvara::BusyScope busy(*this);
  OperationReporter reporter(*this);
  // The run's outputs are the view's to remove after a stop, unless a front end owns them already (the
  // command line's stop handler, which removes them itself).
  kelvara::RunOutputs outputs;
  const bool ownsOutputs = kelvara::CurrentRunOutputs() == nullptr;
  if (ownsOutputs) kelvara::SetRunOutputs(&outputs);
  const kelvara::RunOutcome outcome = m_operation(reporter);
  if (ownsOutputs) {
    kelvara::SetRunOutputs(nullptr);
    if (outcome != kelvara::RunOutcome::Completed && Stop().Requested())
      RemoveStoppedOutputs(outputs, reporter);
  }
  m_runOutcome = outcome;
}

unsigned DoOperationThread(void* view) {
  if (view == nullptr) return 4;
  static_cast<CKelvaraView*>(view)->RunOperationJob();
  return 0;
}

bool CKelvaraView::CallOnUiThread(const std::function<void()>& call) {
  if (OnUiThread()) {
    call();
    return true;
  }
  std::unique_lock lock(m_uiCallMutex);
  if (m_bUiCallsRefused) return false;
  m_pUiCall = &call;
  m_bUiCallRan = false;
  // The null line comes after every line posted before it; its delivery runs the call.
  if (!m_form.PostLogMessage(nullptr)) {
    m_pUiCall = nullptr;
    return false;
  }
  m_uiCallDone.wait(lock, [this] { return m_pUiCall == nullptr; });
  return m_bUiCallRan;
}

void CKelvaraView::RunPendingUiCall() {
  const std::function<void()>* call = nullptr;
  {
    std::lock_guard lock(m_uiCallMutex);
    if (m_pUiCall == nullptr || m_bUiCallTaken) return;
    call = m_pUiCall;
    m_bUiCallTaken = true;
  }
  (*call)();
  {
    std::lock_guard lock(m_uiCallMutex);
    m_pUiCall = nullptr;
    m_bUiCallTaken = false;
    m_bUiCallRan = true;
  }
  m_uiCallDone.notify_all();
}

void CKelvaraView::StopForShutDown() {
  OnAbort();
  // An expansion too: nobody waits for its end any more.
  if (!m_bAbortStopsRun) {
    m_runStop->Request();
    kelvara::os::CancelReads();
  }
  {
    std::lock_guard lock(m_uiCallMutex);
    m_bUiCallsRefused = true;
    // A call the UI thread has in hand ends on its own; one still waiting to be taken never will.
    if (m_pUiCall != nullptr && !m_bUiCallTaken) m_pUiCall = nullptr;
  }
  m_uiCallDone.notify_all();
}
