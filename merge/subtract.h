// Subtract: the k lines of input file 1 whose normalised k does not occur in input file 2, under input
// 1's header line. Both inputs are read once, side by side, so both must ascend.
#pragma once

#include <string>

#include "operation/reporter.h"

namespace kelvara {

struct SubtractRequest {
  std::string inPath1;  // the lines to keep or drop
  std::string inPath2;  // the k's to drop; may hold no k line, and then every line is kept
  std::string outPath;
};

RunOutcome RunSubtract(const SubtractRequest& request, Reporter& reporter);

}  // namespace kelvara
