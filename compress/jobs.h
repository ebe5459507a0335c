// The compression and the expansion, each a job that a front end may run on a worker thread: complete
// calls on requests of plain values, from the checks of their paths to the closing line, reporting
// through the reporter they are given (which must take lines, and answer the overwrite question, from
// that thread).
#pragma once

#include <atomic>
#include <string>

#include "operation/reporter.h"

namespace kelvara {

// The checks that open every job, in this order: the input exists, the output is not the input, and
// an existing output is overwritten only after a Yes to the overwrite question ("Run Aborted"
// otherwise). False, with the report made, when the job ends here.
bool CheckJobPaths(const std::string& inPath, const std::string& outPath, Reporter& reporter);

struct CompressionRequest {
  std::string inPath;
  std::string outPath;
  // Abort, polled once a line: the job then writes what it has collected as a complete file and says
  // "Compression aborted". A stop request of the reporter does the same. None: only the stop request.
  const std::atomic<int>* abort = nullptr;
};

// An input file becomes a compressed Vantrel file of difference text.
RunOutcome RunCompression(const CompressionRequest& request, Reporter& reporter);

struct ExpansionRequest {
  std::string inPath;
  std::string outPath;
  bool normalize = true;  // rebuilt k lines in the normalised output form (odd k), or at the base n
};

// A compressed Vantrel file becomes an input file again.
RunOutcome RunExpansion(const ExpansionRequest& request, Reporter& reporter);

}  // namespace kelvara
