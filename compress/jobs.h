// The compression and the expansion, each a job that a front end runs on a worker thread: plain calls
// on requests of plain values, reporting through the reporter they are given (which must take lines
// from that thread).
#pragma once

#include <atomic>
#include <string>

#include "operation/reporter.h"

namespace kelvara {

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
