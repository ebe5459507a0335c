// The two-input merge: Union, Intersect and !Intersect of two Vantrel input files into an output, with
// the header of the input with the larger (or smaller) p; the intersections list the dropped k's in an
// activity log file.
#pragma once

#include <string>

#include "operation/reporter.h"

namespace kelvara {

enum class MergeMode { Union, Intersect, NotIntersect };

struct MergeRequest {
  MergeMode mode = MergeMode::Union;
  std::string inPath1;
  std::string inPath2;
  std::string outPath;
  std::string logPath;  // the activity log file of the intersections; unused by Union
  bool keepLargerP = true;
};

RunOutcome RunMerge(const MergeRequest& request, Reporter& reporter);

}  // namespace kelvara
