// The shared steps of the operations.
#include "operation/frame.h"

#include "fileio/error_text.h"
#include "fileio/same_file.h"
#include "fileio/standard_streams.h"
#include "fileio/text_file.h"
#include "operation/input_texts.h"

namespace kelvara {

namespace {

// A report that a synchronous operation also shows in a message box.
void Report(Reporter& reporter, std::string_view text, bool messageBox) {
  if (messageBox) reporter.Alert(text);
  reporter.Log(text);
}

}  // namespace

bool CheckInputExists(Reporter& reporter, const std::string& path, int inputNumber, bool messageBox) {
  if (IsStandardStream(path) || DosObjC(path).Exists()) return true;
  Report(reporter, path + text::InputMissing(inputNumber), messageBox);
  return false;
}

void ReportOpenFailure(Reporter& reporter, std::string_view leadIn, const std::string& path,
                       const std::string& errorText, bool messageBox) {
  if (reporter.StopRequested()) return;
  std::string text(leadIn);
  text += path;
  text += ".  ";
  text += errorText;
  Report(reporter, text, messageBox);
}

bool ConfirmOverwrite(Reporter& reporter, const std::string& path, std::string_view declineLine) {
  if (IsStandardStream(path) || !DosObjC(path).Exists()) return true;
  if (reporter.Ask("File " + path + " already exists, overwrite it?")) return true;
  reporter.Log(declineLine);
  return false;
}

bool CheckDistinctOutput(Reporter& reporter, NamedPath output, std::span<const NamedPath> others,
                         bool messageBox) {
  // Standard input and standard output are streams, not files that one could overwrite with the other.
  if (IsStandardStream(output.path)) return true;
  const PathIdentity outputIdentity(output.path);
  for (const NamedPath& other : others) {
    if (IsStandardStream(other.path) || !outputIdentity.SameFileAs(PathIdentity(other.path))) continue;
    std::string text = "*E* The ";
    text += output.role;
    text += " " + output.path + " is the same file as the ";
    text += other.role;
    text += " " + other.path + "; nothing was written.";
    if (messageBox) reporter.Alert(text);
    reporter.LogError(text);
    return false;
  }
  return true;
}

RunOutcome ReportWriteError(Reporter& reporter, int errorNumber) {
  reporter.LogError(text::kWriteError + ErrorText(errorNumber));
  return RunOutcome::EndedEarly;
}

RunOutcome ReportReadError(Reporter& reporter, int errorNumber) {
  reporter.LogError(text::kReadError + ErrorText(errorNumber));
  return RunOutcome::EndedEarly;
}

RunOutcome ReportReadError(Reporter& reporter, const TextFileC& input) {
  return ReportReadErrorText(reporter, input.ReadErrorText());
}

RunOutcome ReportReadErrorText(Reporter& reporter, const std::string& text) {
  reporter.LogError(text::kReadError + text);
  return RunOutcome::EndedEarly;
}

std::string NamedErrorText(const std::string& path, const std::string& text) {
  const std::string name = path + ": ";
  return text.compare(0, name.size(), name) == 0 ? text : name + text;
}

std::string NamedReadErrorText(const TextFileC& file) {
  return NamedErrorText(file.GetPath(), file.ReadErrorText());
}

RunOutcome ReportNamedWriteError(Reporter& reporter, const std::string& path, int errorNumber) {
  reporter.LogError(text::kWriteError + NamedErrorText(path, ErrorText(errorNumber)));
  return RunOutcome::EndedEarly;
}

}  // namespace kelvara
