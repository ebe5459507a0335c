// The buttons of the file operations: each is refused while a run goes on, reads its fields (numbers by
// the form's rule, the leading number of the text), builds its request and runs the operation on the
// worker (form/operation_launch.cpp).
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge.h"
#include "operation/extract_k.h"
#include "operation/set_new_p.h"

using kelvara::MergeMode;

// The three merge buttons share this path and differ only in mode. The file names are copied into
// the view's members as well as the request.
void CKelvaraView::RunMergeButton(MergeMode mode) {
  // Comes first because BeginOperation would clear the log text and outcome of the run still going
  // on.
  if (RefusedWhileBusy()) return;
  kelvara::MergeRequest request;
  request.mode = mode;
  request.keepLargerP = m_form.IsButtonChecked(IDC_KEEP_LARGER_P);
  request.inPath1 = m_strInFile1 = m_form.GetControlText(IDC_INFILE1);
  request.inPath2 = m_strInFile2 = m_form.GetControlText(IDC_INFILE2);
  request.outPath = m_strOutFile = m_form.GetControlText(IDC_OUTFILE);
  // A union leaves the log field unread, so its request carries whatever m_strLogFile already
  // held, such as the path from an earlier intersect.
  if (mode != MergeMode::Union) m_strLogFile = m_form.GetControlText(IDC_LOGFILE);
  request.logPath = m_strLogFile;
  // Resets before the launch: if the worker cannot start, StartRun logs an error that a later
  // reset would wipe.
  BeginOperation();
  // Captured by copy, since the worker can still be using the request after this handler has
  // returned.
  LaunchOperation([request](kelvara::Reporter& reporter) { return kelvara::RunMerge(request, reporter); });
}

void CKelvaraView::OnUnion() { RunMergeButton(MergeMode::Union); }
void CKelvaraView::OnIntersect() { RunMergeButton(MergeMode::Intersect); }
void CKelvaraView::OnNotIntersect() { RunMergeButton(MergeMode::NotIntersect); }

void CKelvaraView::OnSetNewP() {
  if (RefusedWhileBusy()) return;
  kelvara::SetNewPRequest request;
  request.inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  request.outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  request.newP = kelvara::LeadingNumber(m_form.GetControlText(IDC_NEW_P));
  BeginOperation();
  LaunchOperation([request](kelvara::Reporter& reporter) { return kelvara::RunSetNewP(request, reporter); });
}

void CKelvaraView::OnExtractK() {
  if (RefusedWhileBusy()) return;
  kelvara::ExtractKRequest request;
  request.inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  request.outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  // Both bounds go on as read; their order is not compared here.
  request.lowerK = kelvara::LeadingNumber(m_form.GetControlText(IDC_LOWER_K));
  request.upperK = kelvara::LeadingNumber(m_form.GetControlText(IDC_UPPER_K));
  BeginOperation();
  // The outcome reaches m_runOutcome through RunOperationJob, not through this handler.
  LaunchOperation([request](kelvara::Reporter& reporter) { return kelvara::RunExtractK(request, reporter); });
}
