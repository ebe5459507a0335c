// The names of the parts that Split writes: the output path with a decimal suffix, numbered from 0, in
// the manner of GNU split's --numeric-suffixes.
#pragma once

#include <cstdint>
#include <string>

namespace kelvara {

// The suffix width for a known count of parts: the digits of the last index, at least 2.
int SplitSuffixWidth(uint64_t parts);

// `outPath` with the suffix of part `index`. A `fixedWidth` above 0 pads the index with zeros to that
// width. With 0 the count is not known ahead and the suffix widens as GNU split's does: 00 to 89, then
// 9000 to 9899, then 990000 to 998999, and so on, so that the names still sort in part order.
std::string SplitPartName(const std::string& outPath, uint64_t index, int fixedWidth);

}  // namespace kelvara
