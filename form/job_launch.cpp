// Compress and Expand: a job's launch on a worker thread, the thread procedures, and the reporters
// through which a job speaks on the UI thread at its launch and from the worker after it.
#include "compress/jobs.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "form/busy_scope.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"

namespace {

// The job's checks at its launch, on the UI thread: the view logs them and asks the overwrite question
// in a box, and the answer is kept for the job, which makes the same checks again on the worker.
class LaunchReporter : public kelvara::Reporter {
 public:
  explicit LaunchReporter(CKelvaraView& view) : view_(view) {}
  void Log(std::string_view line) override { view_.Log(line); }
  void LogError(std::string_view line) override { view_.LogError(line); }
  bool Ask(std::string_view question) override { return overwriteConfirmed = view_.Ask(question); }
  const kelvara::StopToken& Stop() const override { return view_.Stop(); }
  bool overwriteConfirmed = false;

 private:
  CKelvaraView& view_;
};

// A job's reporter, on the worker thread: its lines are posted to the log, never appended there; a job
// shows no message box and has no rolling progress line. The overwrite question was asked at the
// launch: it is answered as it was answered there (No when it was not asked: the output came since).
class PostingReporter : public kelvara::Reporter {
 public:
  PostingReporter(CKelvaraView& view, bool overwriteConfirmed)
      : view_(view), overwriteConfirmed_(overwriteConfirmed) {}
  void Log(std::string_view line) override { view_.PostLog(line); }
  void LogError(std::string_view line) override { view_.PostError(line); }
  bool Ask(std::string_view) override { return overwriteConfirmed_; }
  const kelvara::StopToken& Stop() const override { return view_.Stop(); }

 private:
  CKelvaraView& view_;
  const bool overwriteConfirmed_;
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
  // The overwrite question needs a box, which only the UI thread shows: the checks run here first.
  LaunchReporter launch(*this);
  if (!kelvara::CheckJobPaths(m_strInFile1, m_strOutFile, launch)) return;
  m_bJobOverwriteConfirmed = launch.overwriteConfirmed;
  m_bAbort = 0;

  // The job works on its own copies: later operations rewrite the path members while it runs.
  m_strJobInFile = m_strInFile1;
  m_strJobOutFile = m_strOutFile;
  // A stop request ends a compression as Abort does, and is what ends a read that waits on a pipe.
  StartRun(expand ? &DoExpandThread : &DoCompThread, /*abortRequestsStop=*/!expand);
}

void CKelvaraView::RunCompressionJob() {
  kelvara::BusyScope busy(*this);
  PostingReporter reporter(*this, m_bJobOverwriteConfirmed);
  // The launch made the path copies while no job ran; nothing changes them until the job ends.
  m_runOutcome = kelvara::RunCompression({m_strJobInFile, m_strJobOutFile, &m_bAbort}, reporter);
}

void CKelvaraView::RunExpansionJob() {
  kelvara::BusyScope busy(*this);
  PostingReporter reporter(*this, m_bJobOverwriteConfirmed);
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
