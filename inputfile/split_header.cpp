// Shared opening steps of the one-file operations.
#include "inputfile/split_header.h"

#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "form/kelvara_view.h"
#include "form/messages.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

bool OpenSplitFiles(CKelvaraView& view, TextFileC& in, TextFileC& out) {
  std::string error;
  const std::string& inPath = in.GetPath();
  const std::string& outPath = out.GetPath();
  if (!view.CheckInputExists(inPath, 1, true)) return false;
  if (!in.OpenRead()) {
    in.GetErrorText(error);
    view.ReportOpenFailure(text::kCannotOpenInput, inPath, error, true);
    return false;
  }
  // Opening the output would empty the input before it is read.
  if (!view.CheckDistinctOutput({"output file", outPath}, {{"input file", inPath}}, true)) return false;
  if (!view.ConfirmOverwrite(outPath, text::kMergeAborted)) return false;
  if (!out.OpenWrite()) {
    out.GetErrorText(error);
    view.ReportOpenFailure(text::kCannotOpenOutput, outPath, error, true);
    return false;
  }
  return true;
}

size_t ReadSplitHeader(CKelvaraView& view, TextFileC& in, std::string& line) {
  in.ReadLine(line);
  const HeaderCheck header = CheckHeader(line);
  if (header.status == HeaderStatus::Valid) return header.colon;
  if (in.ReadError() != 0) {
    view.ReportReadError(in.ReadError());
  } else if (!StopRequested()) {  // a read ended by a stop says nothing about the input
    view.AppendLog(header.status == HeaderStatus::Empty ? "Vantrel Input File is empty"
                                                        : "Vantrel Input File line 1 is invalid format");
  }
  return 0;
}

}  // namespace kelvara
