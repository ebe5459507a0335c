// The frame of the many-input union: the two-input merge's checks, opens, header and first-k-line
// reports and closing line, said of input N where it speaks of input 1 or 2; then one pass over every
// input, or rounds when they are more than may be open at once.
#include "merge/union_many.h"

#include <memory>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "fileio/standard_streams.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"
#include "merge/scratch_files.h"
#include "merge/union_many_steps.h"
#include "merge/union_progress.h"
#include "merge/union_rounds.h"
#include "merge/union_start.h"
#include "operation/frame.h"
#include "operation/input_texts.h"
#include "operation/messages.h"
#include "os/file_system.h"

namespace kelvara {

using merge::InputStart;
using merge::LoopEnd;
using merge::LoopResult;
using merge::MergeInput;

namespace {

// Files the program may need open besides the inputs of a pass: the output, a scratch file, the
// standard streams, a log.
constexpr size_t kFilesKeptFree = 16;
// Inputs read at once at most, whatever the open-file limit: their read blocks and scan tables stay
// well under 100 MB together.
constexpr size_t kMostInputsAtOnce = 1024;

std::string InputFileText(size_t number) { return "Vantrel Input File " + std::to_string(number); }

}  // namespace

RunOutcome RunUnionMany(const UnionManyRequest& request, Reporter& reporter) {
  const size_t openLimit = os::RaiseOpenFileLimit();
  const size_t groupSize = openLimit > kFilesKeptFree + 2 ? openLimit - kFilesKeptFree : 2;
  return RunUnionManyInGroups(request, reporter, std::min(groupSize, kMostInputsAtOnce));
}

RunOutcome RunUnionManyInGroups(const UnionManyRequest& request, Reporter& reporter, size_t groupSize) {
  const std::vector<std::string>& inPaths = request.inPaths;
  const std::string& outPath = request.outPath;
  const size_t count = inPaths.size();
  constexpr RunOutcome kEndedEarly = RunOutcome::EndedEarly;
  if (count < 2) {
    reporter.LogError("*E* A union needs two or more Vantrel input files.");
    return kEndedEarly;
  }
  groupSize = std::max<size_t>(groupSize, 2);
  // In rounds the inputs are opened again group by group: here each is opened only to read its start.
  const bool inRounds = count > groupSize;
  // Rounds read every input twice, which standard input cannot give.
  for (size_t i = 0; inRounds && i < count; ++i) {
    if (!IsStandardStream(inPaths[i])) continue;
    reporter.LogError("*E* Standard input can be one of at most " + std::to_string(groupSize) +
                      " inputs: more are merged in rounds, which read every input twice.");
    return kEndedEarly;
  }

  std::vector<std::unique_ptr<MergeInput>> inputs;  // one pass: every input, open from here on
  std::vector<InputStart> starts(count);
  const size_t blockSize = merge::UnionBlockSize(inRounds ? 1 : count);
  std::string error;
  for (size_t i = 0; i < count; ++i) {
    const int number = static_cast<int>(i + 1);
    if (!CheckInputExists(reporter, inPaths[i], number, true)) return kEndedEarly;
    auto in = std::make_unique<MergeInput>(inPaths[i], number, blockSize);
    in->file.StopOn(reporter.Stop());
    if (!in->file.OpenRead()) {
      in->file.GetErrorText(error);
      ReportOpenFailure(reporter, text::CannotOpenInput(number), inPaths[i], error, true);
      return kEndedEarly;
    }
    if (inRounds) {
      starts[i] = merge::ReadInputStart(*in);
    } else {
      inputs.push_back(std::move(in));
    }
  }
  // Nothing is opened for writing before the output is known to be a file of its own.
  for (size_t i = 0; i < count; ++i) {
    const std::string role = "input file " + std::to_string(i + 1);
    if (!CheckDistinctOutput(reporter, {"output file", outPath}, {{role, inPaths[i]}}, true))
      return kEndedEarly;
  }
  if (!ConfirmOverwrite(reporter, outPath, text::kMergeAborted)) return kEndedEarly;
  TextFileC out(outPath);
  if (!out.OpenWrite()) {
    out.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenOutput, outPath, error, true);
    return kEndedEarly;
  }

  // A run that stops before the merge steps keeps what it wrote, and a failed write shows after the
  // reason for stopping.
  const auto closeOutput = [&] {
    if (int failure = out.Commit()) return ReportWriteError(reporter, failure);
    return kEndedEarly;
  };
  const auto stopEarly = [&](const std::string& reason) {
    reporter.Log(reason);
    return closeOutput();
  };

  reporter.Log("Merging Vantrel input files by union.");
  if (!inRounds) {
    for (size_t i = 0; i < count; ++i) starts[i] = merge::ReadInputStart(*inputs[i]);
  }

  for (size_t i = 0; i < count; ++i) {
    if (!starts[i].header.empty()) continue;
    if (starts[i].readError) return ReportReadErrorText(reporter, starts[i].readErrorText);
    // A read ended by a stop says nothing about the input.
    if (!reporter.StopRequested()) reporter.Log(InputFileText(i + 1) + " is empty");
    return kEndedEarly;
  }
  for (size_t i = 0; i < count; ++i) {
    if (CheckHeader(starts[i].header).status != HeaderStatus::Valid) {
      return stopEarly(InputFileText(i + 1) + " line 1 is invalid format");
    }
  }
  // Ties go to the lower-numbered input, as in Union(Union(1, 2), 3)...
  size_t chosen = 0;
  int64_t chosenP = LeadingNumber(starts[0].header);
  for (size_t i = 1; i < count; ++i) {
    const int64_t p = LeadingNumber(starts[i].header);
    if (request.keepLargerP ? p > chosenP : p < chosenP) {
      chosen = i;
      chosenP = p;
    }
  }
  const std::string& header = starts[chosen].header;
  TextWriter& output = *out.GetFile();
  LineCopier copier(output);
  copier.Write(header, LineOrigin{static_cast<int>(chosen + 1), 1});
  reporter.Log("Using p=" + std::to_string(chosenP) + " from file " + std::to_string(chosen + 1) + ", " +
               std::string(HeaderQuote(header)));
  reporter.TakeSnapshot();

  for (size_t i = 0; i < count; ++i) {
    if (starts[i].hasKLine) continue;
    if (starts[i].readError) return ReportReadErrorText(reporter, starts[i].readErrorText);
    if (!reporter.StopRequested()) reporter.Log(InputFileText(i + 1) + " contains no k's");
    closeOutput();
    return kEndedEarly;
  }
  for (size_t i = 1; i < count; ++i) {
    if (starts[i].baseN != starts[0].baseN) return stopEarly("Input files do not have the same n value.");
  }

  uint64_t bytesTotal = 0;
  for (const InputStart& start : starts) bytesTotal += start.fileSize;
  LoopResult result;
  // Declared before the rounds' readers and writers, so that it removes the scratch files after them.
  merge::ScratchFiles scratch(outPath);
  if (inRounds) {
    merge::UnionProgress progress(reporter, bytesTotal * merge::UnionPassCount(count, groupSize));
    result = merge::RunUnionRounds(inPaths, groupSize, copier, progress, scratch);
  } else {
    std::vector<MergeInput*> pass;
    for (const auto& in : inputs) pass.push_back(in.get());
    merge::UnionProgress progress(reporter, bytesTotal);
    progress.StartPass(pass, output);
    result = merge::RunUnionManySteps(pass, copier, progress);
  }
  // A stop request ends the steps with no error of their own (a read it interrupted ends its input):
  // the run ends without its closing line.
  if (result.error == 0 && reporter.StopRequested()) return kEndedEarly;
  if (result.end == LoopEnd::ReadError) {
    return ReportReadErrorText(reporter,
                               result.errorText.empty() ? ErrorText(result.error) : result.errorText);
  }
  if (result.end == LoopEnd::WriteError) return ReportWriteError(reporter, result.error);

  // The output counts as written only once it is flushed and closed without an error.
  if (int failure = out.Commit()) return ReportWriteError(reporter, failure);
  reporter.Log("Merge union done.");
  return RunOutcome::Completed;
}

}  // namespace kelvara
