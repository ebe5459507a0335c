// The two-input merge frame shared by Union, Intersect and !Intersect: form, checks, opens and
// queries; header lines and the p choice; first k lines and the n check; the mode's merge steps; the
// closing line.
#include <string>

#include "fileio/run_control.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "operation/messages.h"
#include "inputfile/k_line_view.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"
#include "merge/merge_steps.h"

using kelvara::HeaderStatus;
using kelvara::merge::LoopEnd;
using kelvara::merge::LoopResult;
using kelvara::merge::MergeInput;
using kelvara::merge::StepCounter;
namespace text = kelvara::text;

void CKelvaraView::OnUnion() { RunMerge(MergeMode::Union); }
void CKelvaraView::OnIntersect() { RunMerge(MergeMode::Intersect); }
void CKelvaraView::OnNotIntersect() { RunMerge(MergeMode::NotIntersect); }

namespace {

// Reads line 1 of an input into `line`. False, with the report logged, when the input is empty or a
// read failed.
bool ReadHeaderLine(CKelvaraView& view, MergeInput& in, int number) {
  in.ReadHeader();
  if (!in.header.empty()) return true;
  if (in.ReadError()) {
    view.ReportReadError(in.ReadError());
  } else if (!kelvara::StopRequested()) {  // a read ended by a stop says nothing about the input
    view.AppendLog(number == 1 ? "Vantrel Input File 1 is empty" : "Vantrel Input File 2 is empty");
  }
  return false;
}

bool ReadFirstKLine(CKelvaraView& view, MergeInput& in, int number) {
  if (in.ReadNext()) return true;
  if (in.ReadError()) {
    view.ReportReadError(in.ReadError());
  } else if (!kelvara::StopRequested()) {
    view.AppendLog(number == 1 ? "Vantrel Input File 1 contains no k's" : "Vantrel Input File 2 contains no k's");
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

void CKelvaraView::RunMerge(MergeMode mode) {
  const bool intersecting = mode != MergeMode::Union;
  const bool keepLarger = m_form.IsButtonChecked(IDC_KEEP_LARGER_P);
  m_strInFile1 = m_form.GetControlText(IDC_INFILE1);
  m_strInFile2 = m_form.GetControlText(IDC_INFILE2);
  m_strOutFile = m_form.GetControlText(IDC_OUTFILE);
  if (intersecting) m_strLogFile = m_form.GetControlText(IDC_LOGFILE);
  BeginOperation();

  MergeInput in1(m_strInFile1, 1);
  MergeInput in2(m_strInFile2, 2);
  TextFileC out(m_strOutFile);
  TextFileC log(m_strLogFile);
  std::string error;

  if (!CheckInputExists(m_strInFile1, 1, true)) return;
  if (!in1.file.OpenRead()) {
    in1.file.GetErrorText(error);
    return ReportOpenFailure(text::kCannotOpenInput1, m_strInFile1, error, true);
  }
  if (!CheckInputExists(m_strInFile2, 2, true)) return;
  if (!in2.file.OpenRead()) {
    in2.file.GetErrorText(error);
    return ReportOpenFailure(text::kCannotOpenInput2, m_strInFile2, error, true);
  }
  // Nothing is opened for writing before every output is known to be a file of its own.
  if (!CheckDistinctOutput({"output file", m_strOutFile},
                           {{"input file 1", m_strInFile1}, {"input file 2", m_strInFile2}}, true)) {
    return;
  }
  if (intersecting &&
      !CheckDistinctOutput({"activity log file", m_strLogFile},
                           {{"input file 1", m_strInFile1}, {"input file 2", m_strInFile2},
                            {"output file", m_strOutFile}},
                           true)) {
    return;
  }
  if (!ConfirmOverwrite(m_strOutFile, text::kMergeAborted)) return;
  if (intersecting && !ConfirmOverwrite(m_strLogFile, text::kMergeAborted)) return;
  if (!out.OpenWrite()) {
    out.GetErrorText(error);
    return ReportOpenFailure(text::kCannotOpenOutput, m_strOutFile, error, true);
  }
  if (intersecting && !log.OpenWrite()) {
    log.GetErrorText(error);
    return ReportOpenFailure(text::kCannotOpenLogFile, m_strLogFile, error, true);
  }

  // A run that stops before the merge steps keeps what it wrote, and a failed write shows after the
  // reason for stopping.
  const auto closeOutputs = [&] {
    if (int failure = out.Commit()) return ReportWriteError(failure);
    if (int failure = intersecting ? log.Commit() : 0) return ReportWriteError(failure);
  };
  const auto stopEarly = [&](const char* reason) {
    AppendLog(reason);
    closeOutputs();
  };

  AppendLog(intersecting ? "Merging Vantrel input files by intersection." : "Merging Vantrel input files by union.");

  if (!ReadHeaderLine(*this, in1, 1) || !ReadHeaderLine(*this, in2, 2)) return;
  if (kelvara::CheckHeader(in1.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 1 line 1 is invalid format");
  }
  if (kelvara::CheckHeader(in2.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 2 line 1 is invalid format");
  }
  const int64_t p1 = kelvara::LeadingNumber(in1.header);
  const int64_t p2 = kelvara::LeadingNumber(in2.header);
  const bool useFile2 = keepLarger ? p1 < p2 : p1 > p2;
  const MergeInput& headerInput = useFile2 ? in2 : in1;
  const std::string& header = headerInput.header;
  kelvara::TextWriter& output = *out.GetFile();
  kelvara::LineCopier copier(output);
  copier.Write(header, headerInput.Origin());
  AppendLog("Using p=" + std::to_string(useFile2 ? p2 : p1) + (useFile2 ? " from file 2, " : " from file 1, ") +
            std::string(kelvara::HeaderQuote(header)));
  TakeLogSnapshot();

  if (!ReadFirstKLine(*this, in1, 1) || !ReadFirstKLine(*this, in2, 2)) {
    if (!in1.ReadError() && !in2.ReadError()) closeOutputs();
    return;
  }
  const bool thirtyTwoBitK = mode == MergeMode::NotIntersect;
  ParseFirstKLine(in1, thirtyTwoBitK);
  ParseFirstKLine(in2, thirtyTwoBitK);
  if (in1.baseN != in2.baseN) return stopEarly("Input files do not have the same n value.");

  kelvara::TextWriter* dropped = intersecting ? log.GetFile() : nullptr;
  if (dropped != nullptr) dropped->Write("The following k's were dropped.\n");
  kelvara::LineCopier droppedLines(dropped != nullptr ? *dropped : output);

  StepCounter steps(*this, in1, in2, output, dropped);
  LoopResult result;
  switch (mode) {
    case MergeMode::Union:
      result = kelvara::merge::RunUnionSteps(in1, in2, copier, steps);
      break;
    case MergeMode::Intersect:
      result = kelvara::merge::RunIntersectSteps(*this, in1, in2, copier, *dropped, steps);
      break;
    case MergeMode::NotIntersect:
      result = kelvara::merge::RunNotIntersectSteps(in1, in2, copier, droppedLines, steps);
      break;
  }
  // A stop request ends the steps with no error of their own (a read it interrupted ends its input):
  // the run ends without its closing line.
  if (result.end != LoopEnd::OrderError && result.error == 0 && kelvara::StopRequested()) return EndEarly();
  if (result.end == LoopEnd::ReadError) return ReportReadError(result.error);
  if (result.end == LoopEnd::WriteError) return ReportWriteError(result.error);

  // The outputs count as written only once they are flushed and closed without an error.
  if (int failure = out.Commit()) return ReportWriteError(failure);
  if (int failure = intersecting ? log.Commit() : 0) return ReportWriteError(failure);
  if (mode == MergeMode::Union) return LogClosingLine("Merge union done.");
  LogClosingLine(kelvara::merge::RemovedCountsLine(result));
}
