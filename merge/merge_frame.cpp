// The two-input merge frame shared by Union, Intersect and !Intersect: checks, opens and queries;
// header lines and the p choice; first k lines and the n check; the mode's merge steps; the closing
// line.
#include <string>

#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge.h"
#include "merge/merge_input.h"
#include "merge/merge_steps.h"
#include "operation/frame.h"
#include "operation/messages.h"

namespace kelvara {

using merge::LoopEnd;
using merge::LoopResult;
using merge::MergeInput;
using merge::StepCounter;

namespace {

// Reads line 1 of an input into `line`. False, with the report logged, when the input is empty or a
// read failed.
bool ReadHeaderLine(Reporter& reporter, MergeInput& in, int number) {
  in.ReadHeader();
  if (!in.header.empty()) return true;
  if (in.ReadError()) {
    ReportReadError(reporter, in.file);
  } else if (!reporter.StopRequested()) {  // a read ended by a stop says nothing about the input
    reporter.Log(number == 1 ? "Vantrel Input File 1 is empty" : "Vantrel Input File 2 is empty");
  }
  return false;
}

bool ReadFirstKLine(Reporter& reporter, MergeInput& in, int number) {
  if (in.ReadNext()) return true;
  if (in.ReadError()) {
    ReportReadError(reporter, in.file);
  } else if (!reporter.StopRequested()) {
    reporter.Log(number == 1 ? "Vantrel Input File 1 contains no k's"
                             : "Vantrel Input File 2 contains no k's");
  }
  return false;
}

// The first k line gives k and the base n; fields it lacks stay 0.
void ParseFirstKLine(MergeInput& in, bool thirtyTwoBitK) {
  if (thirtyTwoBitK) {
    int32_t k = 0;
    in.kLines.Read(in.line, k, in.baseN);
    in.k = k;
  } else {
    in.kLines.Read(in.line, in.k, in.baseN);
  }
}

}  // namespace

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
  in1.file.StopOn(reporter.Stop());
  in2.file.StopOn(reporter.Stop());
  // The merge step keeps its thread busy: the reads and the line-break scans go to another.
  in1.file.ReadAheadOnDisk();
  in2.file.ReadAheadOnDisk();
  TextFileC out(outPath);
  TextFileC log(logPath);
  std::string error;

  if (!CheckInputExists(reporter, inPath1, 1, true)) return kEndedEarly;
  if (!in1.file.OpenRead()) {
    in1.file.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenInput1, inPath1, error, true);
    return kEndedEarly;
  }
  if (!CheckInputExists(reporter, inPath2, 2, true)) return kEndedEarly;
  if (!in2.file.OpenRead()) {
    in2.file.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenInput2, inPath2, error, true);
    return kEndedEarly;
  }
  // Nothing is opened for writing before every output is known to be a file of its own.
  if (!CheckDistinctOutput(reporter, {"output file", outPath},
                           {{"input file 1", inPath1}, {"input file 2", inPath2}}, true)) {
    return kEndedEarly;
  }
  if (intersecting &&
      !CheckDistinctOutput(reporter, {"activity log file", logPath},
                           {{"input file 1", inPath1}, {"input file 2", inPath2}, {"output file", outPath}},
                           true)) {
    return kEndedEarly;
  }
  if (!ConfirmOverwrite(reporter, outPath, text::kMergeAborted)) return kEndedEarly;
  if (intersecting && !ConfirmOverwrite(reporter, logPath, text::kMergeAborted)) return kEndedEarly;
  if (!out.OpenWrite()) {
    out.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenOutput, outPath, error, true);
    return kEndedEarly;
  }
  if (intersecting && !log.OpenWrite()) {
    log.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenLogFile, logPath, error, true);
    return kEndedEarly;
  }

  // A run that stops before the merge steps keeps what it wrote, and a failed write shows after the
  // reason for stopping.
  const auto closeOutputs = [&] {
    if (int failure = out.Commit()) return ReportWriteError(reporter, failure);
    if (int failure = intersecting ? log.Commit() : 0) return ReportWriteError(reporter, failure);
    return kEndedEarly;
  };
  const auto stopEarly = [&](const char* reason) {
    reporter.Log(reason);
    return closeOutputs();
  };

  reporter.Log(intersecting ? "Merging Vantrel input files by intersection."
                            : "Merging Vantrel input files by union.");

  if (!ReadHeaderLine(reporter, in1, 1) || !ReadHeaderLine(reporter, in2, 2)) return kEndedEarly;
  if (CheckHeader(in1.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 1 line 1 is invalid format");
  }
  if (CheckHeader(in2.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 2 line 1 is invalid format");
  }
  const int64_t p1 = LeadingNumber(in1.header);
  const int64_t p2 = LeadingNumber(in2.header);
  const bool useFile2 = request.keepLargerP ? p1 < p2 : p1 > p2;
  const MergeInput& headerInput = useFile2 ? in2 : in1;
  const std::string& header = headerInput.header;
  TextWriter& output = *out.GetFile();
  LineCopier copier(output);
  copier.Write(header, headerInput.Origin());
  reporter.Log("Using p=" + std::to_string(useFile2 ? p2 : p1) +
               (useFile2 ? " from file 2, " : " from file 1, ") + std::string(HeaderQuote(header)));
  reporter.TakeSnapshot();

  if (!ReadFirstKLine(reporter, in1, 1) || !ReadFirstKLine(reporter, in2, 2)) {
    if (!in1.ReadError() && !in2.ReadError()) closeOutputs();
    return kEndedEarly;
  }
  const bool thirtyTwoBitK = mode == MergeMode::NotIntersect;
  ParseFirstKLine(in1, thirtyTwoBitK);
  ParseFirstKLine(in2, thirtyTwoBitK);
  if (in1.baseN != in2.baseN) return stopEarly("Input files do not have the same n value.");

  TextWriter* dropped = intersecting ? log.GetFile() : nullptr;
  if (dropped != nullptr) dropped->Write("The following k's were dropped.\n");
  LineCopier droppedLines(dropped != nullptr ? *dropped : output);

  StepCounter steps(reporter, in1, in2, output, dropped);
  LoopResult result;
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
  if (result.end == LoopEnd::ReadError)
    return ReportReadError(reporter, in1.ReadError() ? in1.file : in2.file);
  if (result.end == LoopEnd::WriteError) return ReportWriteError(reporter, result.error);

  // The outputs count as written only once they are flushed and closed without an error.
  if (int failure = out.Commit()) return ReportWriteError(reporter, failure);
  if (int failure = intersecting ? log.Commit() : 0) return ReportWriteError(reporter, failure);
  reporter.Log(mode == MergeMode::Union ? "Merge union done." : merge::RemovedCountsLine(result));
  return RunOutcome::Completed;
}

}  // namespace kelvara
