// The union of any number of Vantrel input files: every k line of every input, ascending by normalised
// k, with the header of the input with the largest (or smallest) p. For inputs whose k lines ascend it
// writes, byte for byte, what the two-input Union folded from the left writes: Union(Union(1, 2), 3)...
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "operation/reporter.h"

namespace kelvara {

struct UnionManyRequest {
  std::vector<std::string> inPaths;  // 2 or more, in order: input 1, input 2, ...
  std::string outPath;
  bool keepLargerP = true;
};

// Two inputs run the two-input Union (merge/merge.h), with its log.
RunOutcome RunUnionMany(const UnionManyRequest& request, Reporter& reporter);

// RunUnionMany with at most `groupSize` inputs (2 or more) open at once: more inputs are merged in
// rounds, consecutive groups into scratch files beside the output and those in turn, with the same
// result. RunUnionMany takes what the open-file limit allows; tests force rounds with a small one.
RunOutcome RunUnionManyInGroups(const UnionManyRequest& request, Reporter& reporter, size_t groupSize);

}  // namespace kelvara
