// The steps that every operation shares, said through its reporter: the existence check of an input,
// the report of a failed open, the same-file guard, the overwrite question, read and write errors.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "operation/reporter.h"

class TextFileC;

namespace kelvara {

// Reports a missing input `inputNumber` (1, 2, ...) and returns false; true when something is there (or
// the path stands for standard input).
bool CheckInputExists(Reporter& reporter, const std::string& path, int inputNumber, bool messageBox);
// Reports a failed open: lead-in, path, ".  " and the system's text. An open that a stop request broke
// off (a FIFO waiting for its other end) did not fail: nothing is said, the run is being stopped.
void ReportOpenFailure(Reporter& reporter, std::string_view leadIn, const std::string& path,
                       const std::string& errorText, bool messageBox);
// Asks before an existing output is overwritten. True to go on (also when nothing exists under the
// path, or it stands for standard output); otherwise logs `declineLine` and returns false.
bool ConfirmOverwrite(Reporter& reporter, const std::string& path, std::string_view declineLine);

// A path with the name it has in messages ("output file", "input file 1", ...).
struct NamedPath {
  std::string_view role;
  const std::string& path;
};
// Refuses an output that is the same file as an input or as another output (file identity, not
// spelling): reports it and returns false. True when `output` is distinct from every one of `others`.
bool CheckDistinctOutput(Reporter& reporter, NamedPath output, std::span<const NamedPath> others,
                         bool messageBox);
inline bool CheckDistinctOutput(Reporter& reporter, NamedPath output, std::initializer_list<NamedPath> others,
                                bool messageBox) {
  return CheckDistinctOutput(reporter, output, std::span(others.begin(), others.size()), messageBox);
}

// "*E* Write error " and the system's text, as an error line. The run ends there: EndedEarly.
RunOutcome ReportWriteError(Reporter& reporter, int errorNumber);
// "*E* Read error " and the system's text, as an error line. The run ends there: EndedEarly.
RunOutcome ReportReadError(Reporter& reporter, int errorNumber);
// The same for the failed read of `input`: for a damaged compressed input, its path and what is wrong.
RunOutcome ReportReadError(Reporter& reporter, const TextFileC& input);
// The same with the text of the failed read (TextFileC::ReadErrorText).
RunOutcome ReportReadErrorText(Reporter& reporter, const std::string& text);

// "<path>: <text>", or `text` when it names the path so already (a damaged compressed input's does).
// The commands beyond the form name the file of every read or write error, since with many inputs,
// parts and scratch files the system's text alone does not tell which one failed.
std::string NamedErrorText(const std::string& path, const std::string& text);
// The text of the failed read of `file`, naming it.
std::string NamedReadErrorText(const TextFileC& file);
// "*E* Write error <path>: <text>", for a write to `path` that failed with `errorNumber`.
RunOutcome ReportNamedWriteError(Reporter& reporter, const std::string& path, int errorNumber);

}  // namespace kelvara
