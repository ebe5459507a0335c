// The frame that the two-input merges (Union, Intersect, !Intersect), the many-input union and
// Subtract share around their merge steps: the existence checks and opens of the inputs, the
// same-file guard, overwrite question and opens of the outputs, the reports on each input's line 1
// and first k line, the p choice, the n check, and the ending. Each operation calls the steps in its
// own order, which is part of what it shows (which error wins, whether an output is emptied before
// an input is found bad); where the orders differ, the operation says why.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "merge/input_start.h"
#include "merge/merge_input.h"
#include "operation/reporter.h"

class TextFileC;

namespace kelvara::merge {

// How the frame says a failed read or write. The two-input merges say the system's text alone, as the
// form always has; the commands beyond the form name the file, since among many inputs, scratch files
// and outputs the system's text alone does not tell which one failed.
enum class ErrorNaming { SystemTextOnly, NameTheFile };

class MergeFrame {
 public:
  MergeFrame(Reporter& reporter, ErrorNaming naming) : reporter_(reporter), naming_(naming) {}
  MergeFrame(const MergeFrame&) = delete;
  MergeFrame& operator=(const MergeFrame&) = delete;

  // The existence check and the open of input `in.number`, with that input's texts; the inputs come in
  // their order, from 1. Its reads look at the run's stop request. False, with the report made, when
  // the run ends here.
  bool OpenInput(MergeInput& in);

  // An output of the run, `role` in messages ("output file", "activity log file": a fixed text, kept
  // as given), with the lead-in of its failed open. The frame closes the outputs in the order they are
  // added.
  void AddOutput(TextFileC& file, std::string_view role, const char* cannotOpen);
  // The same-file guard of every output, against every input and every output before it, then the
  // overwrite question of each: nothing is opened for writing before every output is known to be a
  // file of its own. False, with the report made, when the run ends here.
  bool CheckOutputs();
  // Opens every output. False, with the report made, when one fails.
  bool OpenOutputs();

  // Reads line 1 of each of `inputs` into `starts` (input N's at N - 1), each looked at as soon as it
  // is read, so that no input is read past one that ends the run; then checks that each is a valid
  // header. False, with the report made, when the run ends here.
  bool ReadHeaders(std::span<MergeInput* const> inputs, std::span<InputStart> starts);
  // The same for starts read beforehand: every one holds a line 1, then every line 1 is valid.
  bool HaveHeaders(std::span<const InputStart> starts);
  // Whether `start` holds a line 1 of input `number`; if not, reports the failed read or logs that the
  // input is empty (which a stop leaves unsaid: a read ended by a stop says nothing about the input).
  // Nothing has been written yet: the outputs are left as they are.
  bool HasHeader(const InputStart& start, int number);
  // Whether that line 1 is a valid header; if not, says so and closes the outputs.
  bool HasValidHeader(const InputStart& start, int number);
  // The input whose header the output takes, by p, larger or smaller; ties go to the lower-numbered
  // input, as in Union(Union(1, 2), 3)... An index into `starts`.
  static size_t ChooseHeader(std::span<const InputStart> starts, bool keepLargerP);
  // Logs the p and the header that the output took from input `number`; the log as it stands becomes
  // the part kept under the progress line.
  void LogHeaderChoice(const std::string& header, int number);
  // Whether `start` holds a first k line of input `number`; if not, reports the failed read (and
  // leaves the outputs), or logs that the input has no k's (unsaid after a stop) and closes the
  // outputs.
  bool HasKLine(const InputStart& start, int number);
  // Reads the first k line of each of `inputs` into `starts` in the same way, then checks the n.
  bool ReadKLines(std::span<MergeInput* const> inputs, std::span<InputStart> starts, KWidth width);
  // The same for starts read beforehand: every one holds a first k line, then the n.
  bool HaveKLines(std::span<const InputStart> starts);
  // Whether every input's first k line has the n of the first's; if not, says so and closes the
  // outputs.
  bool HaveSameN(std::span<const InputStart> starts);

  // The ending of a run that stops before its closing line with `reason` logged: the outputs keep what
  // was written, and a failed write shows after the reason.
  RunOutcome StopEarly(std::string_view reason);
  // The same without a reason of its own.
  RunOutcome CloseOutputs();
  // The ending of a run that got through its steps: closes the outputs, and logs `closingLine` once
  // they are written without an error; otherwise the write error is the run's last word.
  RunOutcome Complete(std::string_view closingLine);

  // A failed read of `input`, or of input `number` with the text of `start`; a failed write to `path`.
  // The run ends there: EndedEarly.
  RunOutcome ReadFailed(const TextFileC& input);
  RunOutcome ReadFailed(const InputStart& start, int number);
  RunOutcome WriteFailed(const std::string& path, int errorNumber);

 private:
  struct Output {
    TextFileC* file;
    std::string_view role;
    const char* cannotOpen;
  };
  // Closes every output; false after the first that fails, reported.
  bool CommitOutputs();
  bool HaveValidHeaders(std::span<const InputStart> starts);
  // The number of the input whose start is at `index`.
  static int Number(size_t index) { return static_cast<int>(index + 1); }

  Reporter& reporter_;
  const ErrorNaming naming_;
  std::vector<std::string> inputPaths_;  // input N's at N - 1
  std::vector<Output> outputs_;
};

}  // namespace kelvara::merge
