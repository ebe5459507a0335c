// Extract K: copies the header line and the k lines whose normalised k lies between two bounds, both
// included.
#pragma once

#include <cstdint>
#include <string>

#include "operation/reporter.h"

namespace kelvara {

struct ExtractKRequest {
  std::string inPath;
  std::string outPath;
  int64_t lowerK = 0;
  int64_t upperK = 0;
};

RunOutcome RunExtractK(const ExtractKRequest& request, Reporter& reporter);

}  // namespace kelvara
