// The checks that open every job.
#include "compress/jobs.h"
#include "operation/frame.h"
#include "operation/messages.h"

namespace kelvara {

bool CheckJobPaths(const std::string& inPath, const std::string& outPath, Reporter& reporter) {
  if (!CheckInputExists(reporter, inPath, 1, /*messageBox=*/false)) return false;
  // Confirming the overwrite of the input itself would make the job delete what it is about to read.
  if (!CheckDistinctOutput(reporter, {"output file", outPath}, {{"input file", inPath}},
                           /*messageBox=*/false)) {
    return false;
  }
  return ConfirmOverwrite(reporter, outPath, text::kRunAborted);
}

}  // namespace kelvara
