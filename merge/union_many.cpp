// The frame of the many-input union: the two-input merge's checks, opens, header and first-k-line
// reports and closing line, said of input N where it speaks of input 1 or 2; then one pass over every
// input, or rounds when they are more than may be open at once. Its read and write errors name their
// file, which the system's text alone does not tell among many.
#include "merge/union_many.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge.h"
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

RunOutcome ReportWriteErrorOf(Reporter& reporter, const std::string& path, int errorNumber) {
  reporter.LogError(text::kWriteError + NamedErrorText(path, ErrorText(errorNumber)));
  return RunOutcome::EndedEarly;
}

}  // namespace

RunOutcome RunUnionMany(const UnionManyRequest& request, Reporter& reporter) {
  // Two inputs are the two-input Union's, which says what it says of them.
  if (request.inPaths.size() == 2) {
    return RunMerge({MergeMode::Union, request.inPaths[0], request.inPaths[1], request.outPath, "",
                     request.keepLargerP},
                    reporter);
  }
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
  // In rounds the inputs are opened again group by group, each held to the size it has when its start
  // is read here. An input that can be read only once (a pipe, a device, standard input) stays open
  // from here on instead, and takes a place that the groups of every round give up.
  const bool inRounds = count > groupSize;
  const size_t mostHeld = groupSize / 2;

  // Open from here on: in one pass every input, in rounds those read once.
  std::vector<std::unique_ptr<MergeInput>> inputs;
  std::vector<merge::PassFile> files(inRounds ? count : 0);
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
    if (!inRounds) {
      inputs.push_back(std::move(in));
      continue;
    }
    // Told before any read: a compressed file is read as its text, which has no size of its own.
    const bool readOnce = !in->file.HasSize();
    if (readOnce && inputs.size() == mostHeld) {
      reporter.LogError("*E* At most " + std::to_string(mostHeld) +
                        " inputs can be pipes or devices when there are more than " +
                        std::to_string(groupSize) +
                        ": they stay open while the others are merged in rounds.");
      return kEndedEarly;
    }
    starts[i] = merge::ReadInputStart(*in);
    files[i].path = inPaths[i];
    files[i].size = starts[i].fileSize;
    if (readOnce) {
      files[i].held = in.get();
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
  const auto openOutput = [&] {
    if (out.OpenWrite()) return true;
    out.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenOutput, outPath, error, true);
    return false;
  };
  // One pass opens the output here, as the two-input merge does. Rounds open it only once they are
  // done, so that a run that fails in them leaves an existing output as it was.
  if (!inRounds && !openOutput()) return kEndedEarly;

  // A run that stops before the merge steps keeps what it wrote, and a failed write shows after the
  // reason for stopping.
  const auto closeOutput = [&] {
    if (int failure = out.Commit()) return ReportWriteErrorOf(reporter, outPath, failure);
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

  const auto reportStartReadError = [&](size_t i) {
    return ReportReadErrorText(reporter, NamedErrorText(inPaths[i], starts[i].readErrorText));
  };
  for (size_t i = 0; i < count; ++i) {
    if (!starts[i].header.empty()) continue;
    if (starts[i].readError) return reportStartReadError(i);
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
  const auto writeHeader = [&](LineCopier& to) { to.Write(header, LineOrigin{static_cast<int>(chosen + 1), 1}); };
  std::optional<LineCopier> copier;
  if (!inRounds) writeHeader(copier.emplace(*out.GetFile()));
  reporter.Log("Using p=" + std::to_string(chosenP) + " from file " + std::to_string(chosen + 1) + ", " +
               std::string(HeaderQuote(header)));
  reporter.TakeSnapshot();

  for (size_t i = 0; i < count; ++i) {
    if (starts[i].hasKLine) continue;
    if (starts[i].readError) return reportStartReadError(i);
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
    const size_t roundGroup = std::max<size_t>(groupSize - inputs.size(), 2);
    merge::UnionProgress progress(reporter, bytesTotal * merge::UnionPassCount(count, roundGroup));
    std::vector<merge::PassFile> last;
    result = merge::RunUnionRounds(files, roundGroup, progress, scratch, last);
    if (result.end == LoopEnd::Done && !reporter.StopRequested()) {
      if (!openOutput()) return kEndedEarly;
      writeHeader(copier.emplace(*out.GetFile()));
      result = merge::MergeFilesOnce(last, false, *copier, progress);
    }
  } else {
    std::vector<MergeInput*> pass;
    for (const auto& in : inputs) pass.push_back(in.get());
    merge::UnionProgress progress(reporter, bytesTotal);
    progress.StartPass(pass, copier->writer());
    result = merge::RunUnionManySteps(pass, *copier, progress);
  }
  // A stop request ends the steps with no error of their own (a read it interrupted ends its input):
  // the run ends without its closing line.
  if (result.error == 0 && reporter.StopRequested()) return kEndedEarly;
  // The failures of the passes name their file, but for the output's writes.
  if (result.end == LoopEnd::ReadError) return ReportReadErrorText(reporter, result.errorText);
  if (result.end == LoopEnd::WriteError) {
    if (result.errorText.empty()) return ReportWriteErrorOf(reporter, outPath, result.error);
    reporter.LogError(text::kWriteError + result.errorText);
    return kEndedEarly;
  }

  // The output counts as written only once it is flushed and closed without an error.
  if (int failure = out.Commit()) return ReportWriteErrorOf(reporter, outPath, failure);
  reporter.Log("Merge union done.");
  return RunOutcome::Completed;
}

}  // namespace kelvara
