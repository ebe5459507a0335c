// Compress and Expand: the checks before a job, its launch on a worker thread, the thread procedures,
// and the reporter through which a job's lines reach the log from the worker.
#include "compress/jobs.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "form/busy_scope.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "operation/messages.h"

namespace {

// A job's reporter, on the worker thread: its lines are posted to the log, never appended there; a job
// shows no message box, asks no question and has no rolling progress line.
class PostingReporter : public kelvara::Reporter {
 public:
  explicit PostingReporter(CKelvaraView& view) : view_(view) {}
  void Log(std::string_view line) override { view_.PostLog(line); }
  void LogError(std::string_view line) override { view_.PostError(line); }
  const kelvara::StopToken& Stop() const override { return view_.Stop(); }

 private:
  CKelvaraView& view_;
};

}  // namespace

void CKelvaraView::OnCompress() { LaunchJob(/*expand=*/false); }

void CKelvaraView::OnExpand() { LaunchJob(/*expand=*/true); }

void CKelvaraView::LaunchJob(bool expand) {
  if (RefusedWhileBusy()) return;
  m_strInFile1 = m_form.GetControlText(IDC_INFILE1);
  m_strOutFile = m_form.GetControlText(IDC_OUTFILE);
  if (expand) m_bNoNormalize = m_form.IsButtonChecked(IDC_NO_NORMALIZE) ? 1 : 0;
  BeginOperation();

  if (!CheckInputExists(m_strInFile1, 1, /*messageBox=*/false)) return;
  // Confirming the overwrite of the input itself would make the job delete what it is about to read.
  if (!CheckDistinctOutput({"output file", m_strOutFile}, {{"input file", m_strInFile1}},
                           /*messageBox=*/false)) {
    return;
  }
  if (!ConfirmOverwrite(m_strOutFile, kelvara::text::kRunAborted)) return;
  m_bAbort = 0;

  // The job works on its own copies: later operations rewrite the path members while it runs.
  m_strJobInFile = m_strInFile1;
  m_strJobOutFile = m_strOutFile;
  StartRun(expand ? &DoExpandThread : &DoCompThread, /*abortRequestsStop=*/false);
}

void CKelvaraView::RunCompressionJob() {
  kelvara::BusyScope busy(*this);
  PostingReporter reporter(*this);
  // The launch made the path copies while no job ran; nothing changes them until the job ends.
  m_runOutcome = kelvara::RunCompression({m_strJobInFile, m_strJobOutFile, &m_bAbort}, reporter);
}

void CKelvaraView::RunExpansionJob() {
  kelvara::BusyScope busy(*this);
  PostingReporter reporter(*this);
  m_runOutcome = kelvara::RunExpansion({m_strJobInFile, m_strJobOutFile, m_bNoNormalize == 0}, reporter);
}

unsigned DoCompThread(void* view) {
  if (view == nullptr) {
    kelvara::ShowOwnerlessMessageBox("Invalid view handle passed to DoCompThread.", "Brisquel");
    return 4;
  }
  static_cast<CKelvaraView*>(view)->RunCompressionJob();
  return 0;
}

unsigned DoExpandThread(void* view) {
  if (view == nullptr) {
    kelvara::ShowOwnerlessMessageBox("Invalid view handle passed to DoExpandThread.", "Brisquel");
    return 4;
  }
  static_cast<CKelvaraView*>(view)->RunExpansionJob();
  return 0;
}
