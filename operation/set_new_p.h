// Set New P: copies an input file with the p in front of its header line's first ':' replaced.
#pragma once

#include <cstdint>
#include <string>

#include "operation/reporter.h"

namespace kelvara {

struct SetNewPRequest {
  std::string inPath;
  std::string outPath;
  int64_t newP = 0;
};

RunOutcome RunSetNewP(const SetNewPRequest& request, Reporter& reporter);

}  // namespace kelvara
