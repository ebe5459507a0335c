// The view's state, the activity log, and the handlers that need no file: Choose, Exit, Abort.
#include "form/kelvara_view.h"

#include <utility>

#include "form/control_ids.h"
#include "form/messages.h"
#include "os/cancel_reads.h"

using kelvara::FileDialogKind;
using kelvara::MessageButtons;
using kelvara::MessageIcon;

CKelvaraView::CKelvaraView(kelvara::FormServices& form) : m_form(form), m_bKeepLogText(form.KeepsLogText()) {}

CKelvaraView::~CKelvaraView() = default;

void CKelvaraView::OnInitialUpdate() {
  m_form.FitFrameToForm();
  m_form.SetButtonCheck(IDC_KEEP_LARGER_P, true);
  m_form.SetButtonCheck(IDC_KEEP_SMALLER_P, false);
  AppendLog(kelvara::text::kBanner);
}

void CKelvaraView::AppendLog(std::string_view text) { AppendLogLine(text, false, 0, 0); }

void CKelvaraView::AppendLogLine(std::string_view text, bool progress, uint64_t bytesDone,
                                 uint64_t bytesTotal) {
  if (m_bKeepLogText) {
    if (!m_strActivity.empty()) m_strActivity += "\r\n";
    m_strActivity += text;
    // The box is given only the bytes it does not show yet.
    m_form.UpdateLogText(m_nLogShown, std::string_view(m_strActivity).substr(m_nLogShown));
    m_nLogShown = m_strActivity.size();
    // Painted now: a run on the UI thread itself (the command line's) leaves no event loop to do it.
    m_form.RepaintControl(IDC_ACTIVITY);
  }
  if (progress) {
    m_form.ProgressShown(text, bytesDone, bytesTotal);
  } else {
    m_form.LogLineAppended(text);
  }
}

void CKelvaraView::PostLog(std::string_view text) {
  // Ownership passes to the receiver; if the post fails the line is dropped and freed here.
  m_form.PostLogMessage(std::make_unique<std::string>(text));
}

long CKelvaraView::OnLogMessage(std::unique_ptr<std::string> text) {
  if (!text) {
    RunPendingUiCall();
    return 0;
  }
  // An empty posted line adds nothing, unlike AppendLog("").
  if (!text->empty()) AppendLog(*text);
  return 0;
}

bool CKelvaraView::RefusedWhileBusy() {
  if (!IsBusy()) return false;
  m_form.ShowMessageBox(kelvara::text::kBusy, "", MessageButtons::Ok, MessageIcon::None);
  return true;
}

void CKelvaraView::ChooseInto(int editId, FileDialogKind kind) {
  if (std::optional<std::string> path = m_form.ChooseFile(kind, m_form.GetControlText(editId))) {
    m_form.SetControlText(editId, *path);
    return;
  }
  m_form.ShowMessageBox("File selection has been cancelled.", "Exit", MessageButtons::Ok,
                        MessageIcon::Information);
}

void CKelvaraView::OnChooseInFile1() { ChooseInto(IDC_INFILE1, FileDialogKind::Open); }
void CKelvaraView::OnChooseInFile2() { ChooseInto(IDC_INFILE2, FileDialogKind::Open); }
void CKelvaraView::OnChooseOutFile() { ChooseInto(IDC_OUTFILE, FileDialogKind::Save); }
void CKelvaraView::OnChooseLogFile() { ChooseInto(IDC_LOGFILE, FileDialogKind::Save); }
void CKelvaraView::OnChooseSplitInFile() { ChooseInto(IDC_SPLIT_INFILE, FileDialogKind::Open); }
void CKelvaraView::OnChooseSplitOutFile() { ChooseInto(IDC_SPLIT_OUTFILE, FileDialogKind::Save); }

void CKelvaraView::OnExit() {
  if (RefusedWhileBusy()) return;
  m_form.CloseMainWindow();
}

void CKelvaraView::OnAbort() {
  m_bAbort = 1;
  // An expansion ignores Abort as it always has; a file operation and a compression stop at their next
  // look, and a read that waits on a silent pipe is broken off so that they get to it.
  if (!m_bAbortStopsRun) return;
  m_runStop->Request();
  kelvara::os::CancelReads();
}
