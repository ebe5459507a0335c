// The view's side of the operation frame: the log's start and its rolling progress line, the outcome of
// a run, and the view as reporter of the operations (message boxes, the overwrite question).
#include <algorithm>
#include <string>

#include "form/kelvara_view.h"
#include "operation/messages.h"

using kelvara::MessageAnswer;
using kelvara::MessageButtons;
using kelvara::MessageIcon;
using kelvara::RunOutcome;

void CKelvaraView::BeginOperation() {
  // The box keeps showing the old text until the operation's first line replaces it.
  m_strActivity.clear();
  m_nLogSnapshot = 0;
  m_nLogShown = 0;
  m_runOutcome = RunOutcome::None;
  m_bErrorLogged = false;
}

void CKelvaraView::Alert(std::string_view text) {
  m_form.ShowMessageBox(std::string(text), "", MessageButtons::Ok, MessageIcon::None);
}

bool CKelvaraView::Ask(std::string_view question) {
  return m_form.ShowMessageBox(std::string(question), "Query", MessageButtons::YesNo,
                               MessageIcon::Question) == MessageAnswer::Yes;
}

void CKelvaraView::ShowProgress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) {
  // Rolling back to the snapshot drops the previous progress line, so the log does not grow.
  m_strActivity.resize(std::min(m_nLogSnapshot, m_strActivity.size()));
  m_nLogShown = std::min(m_nLogShown, m_strActivity.size());
  AppendLogLine(kelvara::text::ProgressLine(count), true, bytesDone, bytesTotal);
}

void CKelvaraView::LogError(std::string_view text) {
  m_bErrorLogged = true;
  AppendLog(text);
}

void CKelvaraView::PostError(std::string_view text) {
  m_bErrorLogged = true;
  PostLog(text);
}

void CKelvaraView::LogClosingLine(std::string_view text) {
  AppendLog(text);
  m_runOutcome = RunOutcome::Completed;
}
