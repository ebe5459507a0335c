// The merge frame's steps.
#include "merge/merge_frame.h"

#include "fileio/text_file.h"
#include "inputfile/vantrel_format.h"
#include "operation/frame.h"
#include "operation/input_texts.h"
#include "operation/messages.h"

namespace kelvara::merge {

// The path is recorded before any check can fail, so inputPaths_ grows by one on each call.
// ReadFailed looks a path up at number - 1, so inputs have to be opened in the order of their
// numbers, starting at 1.
bool MergeFrame::OpenInput(MergeInput& in) {
  const std::string& path = in.file.GetPath();
  inputPaths_.push_back(path);
  if (!CheckInputExists(reporter_, path, in.number, true)) return false;
  in.file.StopOn(reporter_.Stop());
  if (in.file.OpenRead()) return true;
  std::string error;
  in.file.GetErrorText(error);
  ReportOpenFailure(reporter_, text::CannotOpenInput(in.number), path, error, true);
  return false;
}

void MergeFrame::AddOutput(TextFileC& file, std::string_view role, const char* cannotOpen) {
  outputs_.push_back({&file, role, cannotOpen});
}

// Compares each output with every input and with the outputs added before it: with two inputs, the
// first output is checked against two paths and the second against three.
bool MergeFrame::CheckOutputs() {
  std::vector<std::string> inputRoles;
  std::vector<NamedPath> others;
  // Room for every role is set aside first, so the strings do not move while entries made from
  // them are in use.
  inputRoles.reserve(inputPaths_.size());
  others.reserve(inputPaths_.size() + outputs_.size());
  for (size_t i = 0; i < inputPaths_.size(); ++i) {
    inputRoles.push_back("input file " + std::to_string(i + 1));
    others.push_back({inputRoles.back(), inputPaths_[i]});
  }
  for (const Output& output : outputs_) {
    const NamedPath named{output.role, output.file->GetPath()};
    if (!CheckDistinctOutput(reporter_, named, others, true)) return false;
    others.push_back(named);
  }
  // A separate pass, so that no overwrite question is asked until all the paths have proved
  // distinct.
  for (const Output& output : outputs_) {
    if (!ConfirmOverwrite(reporter_, output.file->GetPath(), text::kMergeAborted)) return false;
  }
  return true;
}

bool MergeFrame::OpenOutputs() {
  for (const Output& output : outputs_) {
    if (output.file->OpenWrite()) continue;
    std::string error;
    output.file->GetErrorText(error);
    ReportOpenFailure(reporter_, output.cannotOpen, output.file->GetPath(), error, true);
    return false;
  }
  return true;
}

// An empty or unreadable input ends the loop before the next one is read, but the format is
// checked only after all are read. If input 1 has no ':' and input 2 is empty, the message is
// about input 2.
bool MergeFrame::ReadHeaders(std::span<MergeInput* const> inputs, std::span<InputStart> starts) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    ReadStartHeader(*inputs[i], starts[i]);
    if (!HasHeader(starts[i], Number(i))) return false;
  }
  return HaveValidHeaders(starts);
}

bool MergeFrame::HaveHeaders(std::span<const InputStart> starts) {
  for (size_t i = 0; i < starts.size(); ++i) {
    if (!HasHeader(starts[i], Number(i))) return false;
  }
  return HaveValidHeaders(starts);
}

bool MergeFrame::HaveValidHeaders(std::span<const InputStart> starts) {
  for (size_t i = 0; i < starts.size(); ++i) {
    if (!HasValidHeader(starts[i], Number(i))) return false;
  }
  return true;
}

// An empty header has three causes: a failed read, a stop request, which is passed over silently,
// or an input with no lines. None of them commits the outputs here, unlike an invalid header.
bool MergeFrame::HasHeader(const InputStart& start, int number) {
  if (!start.header.empty()) return true;
  if (start.readError != 0) {
    ReadFailed(start, number);
  } else if (!reporter_.StopRequested()) {
    reporter_.Log(text::InputFile(number) + text::kIsEmpty);
  }
  return false;
}

bool MergeFrame::HasValidHeader(const InputStart& start, int number) {
  if (CheckHeader(start.header).status == HeaderStatus::Valid) return true;
  StopEarly(text::InputFile(number) + text::kHeaderInvalid);
  return false;
}

// Needs at least one start. The comparison is strict, so on a tie the earlier input wins: p values
// 7, 9, 9 give index 1 when the larger is kept.
size_t MergeFrame::ChooseHeader(std::span<const InputStart> starts, bool keepLargerP) {
  size_t chosen = 0;
  int64_t chosenP = LeadingNumber(starts[0].header);
  for (size_t i = 1; i < starts.size(); ++i) {
    const int64_t p = LeadingNumber(starts[i].header);
    if (keepLargerP ? p > chosenP : p < chosenP) {
      chosen = i;
      chosenP = p;
    }
  }
  return chosen;
}

void MergeFrame::LogHeaderChoice(const std::string& header, int number) {
  reporter_.Log("Using p=" + std::to_string(LeadingNumber(header)) + " from file " + std::to_string(number) +
                ", " + std::string(HeaderQuote(header)));
  reporter_.TakeSnapshot();
}

// Without a read error the outputs are still committed, even after a stop request, so a header
// already written to them is kept. A read error returns before that.
bool MergeFrame::HasKLine(const InputStart& start, int number) {
  if (start.hasKLine) return true;
  if (start.readError != 0) {
    ReadFailed(start, number);
    return false;
  }
  if (!reporter_.StopRequested()) reporter_.Log(text::InputFile(number) + text::kHasNoKs);
  CloseOutputs();
  return false;
}

bool MergeFrame::ReadKLines(std::span<MergeInput* const> inputs, std::span<InputStart> starts, KWidth width) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    ReadStartKLine(*inputs[i], starts[i], width);
    if (!HasKLine(starts[i], Number(i))) return false;
  }
  return HaveSameN(starts);
}

bool MergeFrame::HaveKLines(std::span<const InputStart> starts) {
  for (size_t i = 0; i < starts.size(); ++i) {
    if (!HasKLine(starts[i], Number(i))) return false;
  }
  return HaveSameN(starts);
}

// A first k line without an n counts as n = 0 here, so it matches only inputs whose base n is also
// 0.
bool MergeFrame::HaveSameN(std::span<const InputStart> starts) {
  for (const InputStart& start : starts) {
    if (start.baseN == starts[0].baseN) continue;
    StopEarly(text::kNotSameN);
    return false;
  }
  return true;
}

RunOutcome MergeFrame::StopEarly(std::string_view reason) {
  reporter_.Log(reason);
  return CloseOutputs();
}

// The result of the commit can be dropped: a failure has already been reported, and the run ends
// early either way.
RunOutcome MergeFrame::CloseOutputs() {
  CommitOutputs();
  return RunOutcome::EndedEarly;
}

// The closing line is logged only after every output has been committed.
RunOutcome MergeFrame::Complete(std::string_view closingLine) {
  if (!CommitOutputs()) return RunOutcome::EndedEarly;
  reporter_.Log(closingLine);
  return RunOutcome::Completed;
}

RunOutcome MergeFrame::ReadFailed(const TextFileC& input) {
  if (naming_ == ErrorNaming::SystemTextOnly) return ReportReadError(reporter_, input);
  return ReportReadErrorText(reporter_, NamedReadErrorText(input));
}

// Works from the text saved in the start, so the input itself is not needed; `number` counts from
// 1.
RunOutcome MergeFrame::ReadFailed(const InputStart& start, int number) {
  if (naming_ == ErrorNaming::SystemTextOnly) return ReportReadErrorText(reporter_, start.readErrorText);
  return ReportReadErrorText(reporter_, NamedErrorText(inputPaths_[number - 1], start.readErrorText));
}

RunOutcome MergeFrame::WriteFailed(const std::string& path, int errorNumber) {
  if (naming_ == ErrorNaming::SystemTextOnly) return ReportWriteError(reporter_, errorNumber);
  return ReportNamedWriteError(reporter_, path, errorNumber);
}

// Stops at the first failure, so outputs added after the failed one are not committed by this
// call.
bool MergeFrame::CommitOutputs() {
  for (const Output& output : outputs_) {
    if (int failure = output.file->Commit()) {
      WriteFailed(output.file->GetPath(), failure);
      return false;
    }
  }
  return true;
}

}  // namespace kelvara::merge
