// The main form's view: the program's run-time state, the activity log, the operation frame that every
// button shares, and the handlers of the form's buttons.
//
// The view talks to its window only through FormServices, so the Qt and the Win32 programs run the
// same logic. Every button that runs an operation or a job starts it on the worker thread
// (form/operation_launch.cpp, form/job_launch.cpp); the operations themselves live in operation/,
// merge/ and compress/.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "form/form_services.h"
#include "merge/merge.h"
#include "operation/frame.h"
#include "operation/reporter.h"

class CEBinFile;

namespace kelvara {
class TextWriter;
}  // namespace kelvara

// The view is the reporter of the operations it runs: their lines go to the activity log, their
// message boxes and questions to the form.
class CKelvaraView : public kelvara::Reporter {
 public:
  explicit CKelvaraView(kelvara::FormServices& form);
  virtual ~CKelvaraView();
  CKelvaraView(const CKelvaraView&) = delete;
  CKelvaraView& operator=(const CKelvaraView&) = delete;

  // Runs when the form is first shown and whenever the view is re-initialised: fits the frame, selects
  // "Keep larger p header" and appends the banner.
  void OnInitialUpdate();

  // The form's buttons.
  void OnChooseInFile1();
  void OnChooseInFile2();
  void OnChooseOutFile();
  void OnChooseLogFile();
  void OnChooseSplitInFile();
  void OnChooseSplitOutFile();
  void OnUnion();
  void OnIntersect();
  void OnNotIntersect();
  void OnSetNewP();
  void OnExtractK();
  void OnCompress();
  void OnExpand();
  void OnAbort();
  void OnExit();

  // A log line posted by PostLog arrives here, on the UI thread; the view takes ownership. A null line
  // is the worker's call for CallOnUiThread, which it runs. Returns 0.
  long OnLogMessage(std::unique_ptr<std::string> text);

  // While an operation or job runs: shows the busy box and says true; otherwise false. UI thread.
  bool RefusedWhileBusy();

  // Appends one line to the activity log and shows it at once. UI thread only.
  void AppendLog(std::string_view text);
  // Hands one line to the UI thread for the activity log. Any thread; never waits.
  void PostLog(std::string_view text);

  bool IsBusy() const { return m_bBusy.load() != 0; }
  // Whether the caller runs on the thread that made the view, the UI thread.
  bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }

  // From the worker: runs `call` on the UI thread once every line posted before has been delivered,
  // and waits for it; at once when called on the UI thread. False when it did not run (the window is
  // closing down, or the line that carries it could not be posted).
  bool CallOnUiThread(const std::function<void()>& call);
  // Closing down: the running run is asked to stop (an expansion too, which Abort does not stop) and
  // its waiting read broken off, and what the worker asks of the UI thread from now on is refused,
  // since that thread now only waits.
  void StopForShutDown();
  // The log's text; empty with a front end that keeps none (FormServices::KeepsLogText).
  const std::string& GetActivityText() const { return m_strActivity; }

  // How the last operation (or job) ended, and whether it logged an error line on the way.
  kelvara::RunOutcome GetRunOutcome() const { return m_runOutcome.load(); }
  bool HasLoggedError() const { return m_bErrorLogged.load(); }

  // --- The operation frame ---------------------------------------------------------------------
  // Starts an operation: the log text is emptied (the box keeps the old text until the next line).
  void BeginOperation();
  // The shared steps (operation/frame.h) with the view as reporter, for the operations that are still
  // members of the view.
  bool CheckInputExists(const std::string& path, int inputNumber, bool messageBox) {
    return kelvara::CheckInputExists(*this, path, inputNumber, messageBox);
  }
  void ReportOpenFailure(std::string_view leadIn, const std::string& path, const std::string& errorText,
                         bool messageBox) {
    kelvara::ReportOpenFailure(*this, leadIn, path, errorText, messageBox);
  }
  bool ConfirmOverwrite(const std::string& path, std::string_view declineLine) {
    return kelvara::ConfirmOverwrite(*this, path, declineLine);
  }
  using NamedPath = kelvara::NamedPath;
  bool CheckDistinctOutput(NamedPath output, std::initializer_list<NamedPath> others, bool messageBox) {
    return kelvara::CheckDistinctOutput(*this, output, others, messageBox);
  }
  void ReportWriteError(int errorNumber) { kelvara::ReportWriteError(*this, errorNumber); }
  void ReportReadError(int errorNumber) { kelvara::ReportReadError(*this, errorNumber); }
  // The log snapshot under the rolling progress line. Lines are only ever added after it until the
  // next operation begins, so the log's length then is all a snapshot needs to hold.
  void TakeLogSnapshot() { m_nLogSnapshot = m_strActivity.size(); }
  // Rolls the log back to the snapshot and appends "Processed N input lines.".
  void ShowProgress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal);
  // The operation completed: its closing line.
  void LogClosingLine(std::string_view text);
  // The operation ended before its closing line.
  void EndEarly() { m_runOutcome = kelvara::RunOutcome::EndedEarly; }
  // For the jobs, on the worker thread: the run completed, or an error line was posted.
  void MarkCompleted() { m_runOutcome = kelvara::RunOutcome::Completed; }
  // Posts an error line and marks the run as failed.
  void PostError(std::string_view text);

  // --- Reporter: what the operations say and ask, on the UI thread ------------------------------------
  void Log(std::string_view line) override { AppendLog(line); }
  // An error line: logged, and the run counts as failed whatever follows.
  void LogError(std::string_view text) override;
  void Alert(std::string_view text) override;
  bool Ask(std::string_view question) override;
  void TakeSnapshot() override { TakeLogSnapshot(); }
  void Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) override {
    ShowProgress(count, bytesDone, bytesTotal);
  }
  // The running run's stop request: the one given by SetStopToken, or else the run's own, which
  // Abort requests for a file operation.
  const kelvara::StopToken& Stop() const override {
    return m_pGivenStop != nullptr ? *m_pGivenStop : *m_runStop;
  }
  // The stop request that every run from now on looks at instead of its own.
  void SetStopToken(const kelvara::StopToken& token) { m_pGivenStop = &token; }

  // --- Runs on the worker ---------------------------------------------------------------------------
  // The bodies, run on the worker thread by the thread procedures.
  void RunOperationJob();
  void RunCompressionJob();
  void RunExpansionJob();

  // Path members: the texts of the edits as last read by the operations that use them.
  std::string m_strInFile1;
  std::string m_strInFile2;
  std::string m_strOutFile;
  std::string m_strLogFile;
  std::string m_strActivity;

  std::atomic<int> m_bNoNormalize{0};
  std::atomic<int> m_bAbort{0};
  std::atomic<int> m_bBusy{0};

 private:
  // Reads the merge fields and runs the merge `mode`.
  void RunMergeButton(kelvara::MergeMode mode);
  void ChooseInto(int editId, kelvara::FileDialogKind kind);
  // Launches a job; `expand` selects the expansion.
  void LaunchJob(bool expand);
  // Starts `proc` on the worker with a new stop request of its own, which Abort requests when
  // `abortRequestsStop`; logs the failure when no worker starts. The busy flag rises first.
  void StartRun(kelvara::ThreadProc proc, bool abortRequestsStop);
  // Runs `operation` on the worker with a reporter that hands its lines and questions to the UI.
  void LaunchOperation(std::function<kelvara::RunOutcome(kelvara::Reporter&)> operation);
  // UI thread: runs the call the worker waits on, if any.
  void RunPendingUiCall();
  void AppendLogLine(std::string_view text, bool progress, uint64_t bytesDone, uint64_t bytesTotal);

  kelvara::FormServices& m_form;
  const std::thread::id m_uiThread = std::this_thread::get_id();
  const kelvara::StopToken* m_pGivenStop = nullptr;
  // Replaced at each launch, on the UI thread while nothing runs: a token serves one run.
  std::unique_ptr<kelvara::StopToken> m_runStop = std::make_unique<kelvara::StopToken>();
  bool m_bAbortStopsRun = false;  // whether Abort requests m_runStop (all but an expansion); UI thread
  std::function<kelvara::RunOutcome(kelvara::Reporter&)> m_operation;  // set at launch, run by the worker
  const bool m_bKeepLogText;  // whether m_strActivity keeps the log (FormServices::KeepsLogText)
  size_t m_nLogSnapshot = 0;  // length of the log at the snapshot
  size_t m_nLogShown = 0;     // leading bytes of the log that the box shows as they are
  std::string m_strJobInFile;
  std::string m_strJobOutFile;
  bool m_bJobOverwriteConfirmed = false;  // the launch's answer to the overwrite question, for the job
  std::atomic<kelvara::RunOutcome> m_runOutcome{kelvara::RunOutcome::None};
  std::atomic<bool> m_bErrorLogged{false};

  // The one call the worker waits on (CallOnUiThread), guarded by m_uiCallMutex.
  std::mutex m_uiCallMutex;
  std::condition_variable m_uiCallDone;
  const std::function<void()>* m_pUiCall = nullptr;
  bool m_bUiCallTaken = false;  // the UI thread runs it now
  bool m_bUiCallRan = false;
  bool m_bUiCallsRefused = false;
};

// The worker thread procedures: run the job or operation on the view passed as argument. Exit code 0,
// or 4 when no view was given.
unsigned DoOperationThread(void* view);
unsigned DoCompThread(void* view);
unsigned DoExpandThread(void* view);
