// The two-input merges, Union, Intersect and !Intersect: the merge frame's steps in the order the form
// has always taken them, around the mode's merge steps.
#include "merge/merge.h"

#include <array>
#include <string>

#include "merge/input_start.h"
#include "merge/merge_frame.h"
#include "merge/merge_input.h"
#include "merge/merge_steps.h"
#include "operation/frame.h"
#include "operation/messages.h"

namespace kelvara {

using merge::LoopEnd;
using merge::MergeFrame;
using merge::MergeInput;

RunOutcome RunMerge(const MergeRequest& request, Reporter& reporter) {
  const MergeMode mode = request.mode;
  const bool intersecting = mode != MergeMode::Union;
  const std::string& inPath1 = request.inPath1;
  const std::string& inPath2 = request.inPath2;
  const std::string& outPath = request.outPath;
  const std::string& logPath = request.logPath;
  constexpr RunOutcome kEndedEarly = RunOutcome::EndedEarly;

  MergeInput in1(inPath1, 1);
  MergeInput in2(inPath2, 2);
  // The merge step keeps its thread busy: the reads and the line-break scans go to another.
  in1.file.ReadAheadOnDisk();
  in2.file.ReadAheadOnDisk();
  TextFileC out(outPath);
  TextFileC log(logPath);
  MergeFrame frame(reporter, merge::ErrorNaming::SystemTextOnly);

  if (!frame.OpenInput(in1) || !frame.OpenInput(in2)) return kEndedEarly;
  frame.AddOutput(out, "output file", text::kCannotOpenOutput);
  if (intersecting) frame.AddOutput(log, "activity log file", text::kCannotOpenLogFile);
  if (!frame.CheckOutputs() || !frame.OpenOutputs()) return kEndedEarly;

  reporter.Log(intersecting ? "Merging Vantrel input files by intersection."
                            : "Merging Vantrel input files by union.");

  std::array<MergeInput*, 2> inputs{&in1, &in2};
  std::array<merge::InputStart, 2> starts;
  if (!frame.ReadHeaders(inputs, starts)) return kEndedEarly;
  const size_t chosen = MergeFrame::ChooseHeader(starts, request.keepLargerP);
  const std::string& header = starts[chosen].header;
  TextWriter& output = *out.GetFile();
  LineCopier copier(output);
  copier.Write(header, LineOrigin{static_cast<int>(chosen + 1), 1});
  frame.LogHeaderChoice(header, static_cast<int>(chosen + 1));

  const merge::KWidth kWidth =
      mode == MergeMode::NotIntersect ? merge::KWidth::ThirtyTwoBit : merge::KWidth::SixtyFourBit;
  if (!frame.ReadKLines(inputs, starts, kWidth)) return kEndedEarly;

  TextWriter* dropped = intersecting ? log.GetFile() : nullptr;
  if (dropped != nullptr) dropped->Write("The following k's were dropped.\n");
  LineCopier droppedLines(dropped != nullptr ? *dropped : output);

  merge::StepCounter steps(reporter, in1, in2, output, dropped);
  merge::LoopResult result;
  switch (mode) {
    case MergeMode::Union:
      result = merge::RunUnionSteps(in1, in2, copier, steps);
      break;
    case MergeMode::Intersect:
      result = merge::RunIntersectSteps(reporter, in1, in2, copier, *dropped, steps);
      break;
    case MergeMode::NotIntersect:
      result = merge::RunNotIntersectSteps(in1, in2, copier, droppedLines, steps);
      break;
  }
  // A stop request ends the steps with no error of their own (a read it interrupted ends its input):
  // the run ends without its closing line.
  if (result.end != LoopEnd::OrderError && result.error == 0 && reporter.StopRequested()) return kEndedEarly;
  if (result.end == LoopEnd::ReadError) return frame.ReadFailed(in1.ReadError() ? in1.file : in2.file);
  // Either output may have failed: the system's text is all a merge says of it.
  if (result.end == LoopEnd::WriteError) return ReportWriteError(reporter, result.error);

  // The outputs count as written only once they are flushed and closed without an error.
  return frame.Complete(mode == MergeMode::Union ? "Merge union done." : merge::RemovedCountsLine(result));
}

}  // namespace kelvara
