// The many-input union: the merge frame's steps, said of input N where the two-input merge speaks of
// input 1 or 2, around one pass over every input, or rounds when they are more than may be open at
// once. Its read and write errors name their file, which the system's text alone does not tell among
// many.
#include "merge/union_many.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "merge/input_start.h"
#include "merge/merge.h"
#include "merge/merge_frame.h"
#include "merge/merge_input.h"
#include "merge/scratch_files.h"
#include "merge/union_many_steps.h"
#include "merge/union_progress.h"
#include "merge/union_rounds.h"
#include "operation/frame.h"
#include "operation/messages.h"
#include "os/file_system.h"

namespace kelvara {

using merge::InputStart;
using merge::LoopEnd;
using merge::LoopResult;
using merge::MergeFrame;
using merge::MergeInput;

namespace {

// Files the program may need open besides the inputs of a pass: the output, a scratch file, the
// standard streams, a log.
constexpr size_t kFilesKeptFree = 16;
// Inputs read at once at most, whatever the open-file limit: their read blocks and scan tables stay
// well under 100 MB together.
constexpr size_t kMostInputsAtOnce = 1024;
// Inputs of one pass read ahead at most, each on a thread of its own.
constexpr size_t kMostInputsReadAhead = 32;

}  // namespace

RunOutcome RunUnionMany(const UnionManyRequest& request, Reporter& reporter) {
  // Two inputs are the two-input Union's, which says what it says of them.
  if (request.inPaths.size() == 2) {
    return RunMerge(
        {MergeMode::Union, request.inPaths[0], request.inPaths[1], request.outPath, "", request.keepLargerP},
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
  // The steps keep the pass's thread busy: the reads and the line-break scans of a few inputs go to
  // threads of their own, as in the two-input merge. Each of those holds two blocks, and has half a
  // share of the blocks' room.
  const bool readAhead = !inRounds && count <= kMostInputsReadAhead;
  const size_t blockSize = merge::UnionBlockSize(inRounds ? 1 : readAhead ? 2 * count : count);
  MergeFrame frame(reporter, merge::ErrorNaming::NameTheFile);
  for (size_t i = 0; i < count; ++i) {
    auto in = std::make_unique<MergeInput>(inPaths[i], static_cast<int>(i + 1), blockSize);
    if (readAhead) in->file.ReadAheadOnDisk();
    if (!frame.OpenInput(*in)) return kEndedEarly;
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
  TextFileC out(outPath);
  frame.AddOutput(out, "output file", text::kCannotOpenOutput);
  if (!frame.CheckOutputs()) return kEndedEarly;
  // One pass opens the output here, as the two-input merge does. Rounds open it only once they are
  // done, so that a run that fails in them leaves an existing output as it was.
  if (!inRounds && !frame.OpenOutputs()) return kEndedEarly;

  reporter.Log("Merging Vantrel input files by union.");
  if (!inRounds) {
    for (size_t i = 0; i < count; ++i) starts[i] = merge::ReadInputStart(*inputs[i]);
  }

  // Every start is read before anything is said of them; what is said comes in the two-input merge's
  // order: every line 1 there, then every line 1 valid, the p, every first k line, the n.
  const auto number = [](size_t i) { return static_cast<int>(i + 1); };
  if (!frame.HaveHeaders(starts)) return kEndedEarly;
  const size_t chosen = MergeFrame::ChooseHeader(starts, request.keepLargerP);
  const std::string& header = starts[chosen].header;
  // A line 1 longer than one read goes on in the chosen input's first k line (see MergeFilesOnce).
  if (inRounds) files[chosen].headerRest = LineCopier::IsPiece(header);
  std::optional<LineCopier> copier;
  if (!inRounds) copier.emplace(*out.GetFile()).Write(header, LineOrigin{number(chosen), 1});
  frame.LogHeaderChoice(header, number(chosen));

  if (!frame.HaveKLines(starts)) return kEndedEarly;

  uint64_t bytesTotal = 0;
  for (const InputStart& start : starts) bytesTotal += start.fileSize;
  // One input of unknown size leaves the whole unknown.
  if (!std::all_of(starts.begin(), starts.end(), [](const InputStart& s) { return s.sizeKnown; }))
    bytesTotal = 0;
  LoopResult result;
  // Declared before the rounds' readers and writers, so that it removes the scratch files after them.
  merge::ScratchFiles scratch(outPath);
  if (inRounds) {
    const size_t roundGroup = std::max<size_t>(groupSize - inputs.size(), 2);
    merge::UnionProgress progress(reporter, bytesTotal * merge::UnionPassCount(count, roundGroup));
    std::vector<merge::PassFile> last;
    result = merge::RunUnionRounds(files, roundGroup, progress, scratch, last);
    if (result.end == LoopEnd::Done && !reporter.StopRequested()) {
      if (!frame.OpenOutputs()) return kEndedEarly;
      // The last pass writes the header once it knows which line comes first: a line 1 longer than one
      // read goes on in its input's next read, which the rounds have moved into a scratch file.
      bool headerRestFirst;
      result = merge::MergeFilesOnce(last, false, copier.emplace(*out.GetFile()), progress, headerRestFirst,
                                     &header);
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
    if (result.errorText.empty()) return frame.WriteFailed(outPath, result.error);
    reporter.LogError(text::kWriteError + result.errorText);
    return kEndedEarly;
  }

  // The output counts as written only once it is flushed and closed without an error.
  return frame.Complete("Merge union done.");
}

}  // namespace kelvara
