// Shared opening steps of the one-file operations.
#include "operation/one_file_frame.h"

#include "fileio/text_file.h"
#include "inputfile/vantrel_format.h"
#include "operation/frame.h"
#include "operation/input_texts.h"
#include "operation/messages.h"

namespace kelvara {

bool OpenOneFileOperation(Reporter& reporter, TextFileC& in, TextFileC& out) {
  std::string error;
  const std::string& inPath = in.GetPath();
  const std::string& outPath = out.GetPath();
  if (!CheckInputExists(reporter, inPath, 1, true)) return false;
  in.StopOn(reporter.Stop());
  if (!in.OpenRead()) {
    in.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenInput, inPath, error, true);
    return false;
  }
  // Opening the output would empty the input before it is read.
  if (!CheckDistinctOutput(reporter, {"output file", outPath}, {{"input file", inPath}}, true)) return false;
  if (!ConfirmOverwrite(reporter, outPath, text::kMergeAborted)) return false;
  if (!out.OpenWrite()) {
    out.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenOutput, outPath, error, true);
    return false;
  }
  return true;
}

size_t ReadOneFileHeader(Reporter& reporter, TextFileC& in, std::string& line) {
  in.ReadLine(line);
  const HeaderCheck header = CheckHeader(line);
  if (header.status == HeaderStatus::Valid) return header.colon;
  if (in.ReadError() != 0) {
    ReportReadError(reporter, in);
  } else if (!reporter.StopRequested()) {  // a read ended by a stop says nothing about the input
    reporter.Log(text::InputFile(0) +
                 (header.status == HeaderStatus::Empty ? text::kIsEmpty : text::kHeaderInvalid));
  }
  return 0;
}

RunOutcome EndOneFileOperation(Reporter& reporter, const TextFileC& in, TextFileC& out,
                               std::string_view closingLine) {
  if (in.ReadError()) return ReportReadError(reporter, in);
  // Stopped (a read it interrupted ends the input): no closing line.
  if (reporter.StopRequested()) return RunOutcome::EndedEarly;
  if (int failure = out.Commit()) return ReportWriteError(reporter, failure);
  reporter.Log(closingLine);
  return RunOutcome::Completed;
}

}  // namespace kelvara
