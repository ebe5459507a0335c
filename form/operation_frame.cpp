// The steps every button operation shares: clearing the log, existence and open-failure reports, the
// overwrite query, the same-file guard, the rolling progress line and the closing line.
#include <algorithm>
#include <string>

#include "fileio/error_text.h"
#include "fileio/run_control.h"
#include "fileio/same_file.h"
#include "fileio/text_file.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "form/messages.h"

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

void CKelvaraView::Report(std::string_view text, bool messageBox) {
  if (messageBox) m_form.ShowMessageBox(std::string(text), "", MessageButtons::Ok, MessageIcon::None);
  AppendLog(text);
}

bool CKelvaraView::CheckInputExists(const std::string& path, int inputNumber, bool messageBox) {
  if (DosObjC(path).Exists()) return true;
  Report(path + (inputNumber == 2 ? kelvara::text::kInput2Missing : kelvara::text::kInput1Missing),
         messageBox);
  return false;
}

void CKelvaraView::ReportOpenFailure(std::string_view leadIn, const std::string& path,
                                     const std::string& errorText, bool messageBox) {
  // An open that a stop request broke off (a FIFO waiting for its other end) did not fail: the run
  // was stopped, and says so through its front end.
  if (kelvara::StopRequested()) return;
  std::string text(leadIn);
  text += path;
  text += ".  ";
  text += errorText;
  Report(text, messageBox);
}

bool CKelvaraView::ConfirmOverwrite(const std::string& path, std::string_view declineLine) {
  if (!DosObjC(path).Exists()) return true;
  const std::string question = "File " + path + " already exists, overwrite it?";
  if (m_form.ShowMessageBox(question, "Query", MessageButtons::YesNo, MessageIcon::Question) ==
      MessageAnswer::Yes) {
    return true;
  }
  AppendLog(declineLine);
  return false;
}

bool CKelvaraView::CheckDistinctOutput(NamedPath output, std::initializer_list<NamedPath> others,
                                       bool messageBox) {
  for (const NamedPath& other : others) {
    if (!kelvara::NameSameFile(output.path, other.path)) continue;
    std::string text = "*E* The ";
    text += output.role;
    text += " " + output.path + " is the same file as the ";
    text += other.role;
    text += " " + other.path + "; nothing was written.";
    if (messageBox) m_form.ShowMessageBox(text, "", MessageButtons::Ok, MessageIcon::None);
    LogError(text);
    return false;
  }
  return true;
}

void CKelvaraView::ShowProgress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) {
  // Rolling back to the snapshot drops the previous progress line, so the log does not grow.
  m_strActivity.resize(std::min(m_nLogSnapshot, m_strActivity.size()));
  m_nLogShown = std::min(m_nLogShown, m_strActivity.size());
  // The count is shown as a 32-bit signed number.
  std::string line = "Processed " + std::to_string(static_cast<int32_t>(count)) + " input lines.";
  AppendLogLine(line, true, bytesDone, bytesTotal);
}

void CKelvaraView::LogError(std::string_view text) {
  m_bErrorLogged = true;
  AppendLog(text);
}

void CKelvaraView::PostError(std::string_view text) {
  m_bErrorLogged = true;
  PostLog(text);
}

void CKelvaraView::ReportWriteError(int errorNumber) {
  LogError(kelvara::text::kWriteError + kelvara::ErrorText(errorNumber));
}

void CKelvaraView::ReportReadError(int errorNumber) {
  LogError(kelvara::text::kReadError + kelvara::ErrorText(errorNumber));
}

void CKelvaraView::LogClosingLine(std::string_view text) {
  AppendLog(text);
  m_runOutcome = RunOutcome::Completed;
}
