// Split: shares out the k lines of an input file, in their order, among part files, each a valid input
// file of its own (the input's header line, then its share). The parts are named by
// SplitPartName: the output path with a numeric suffix.
#pragma once

#include <cstdint>
#include <string>

#include "operation/reporter.h"
#include "operation/split_part_name.h"

namespace kelvara {

// Exactly one of `parts` and `linesPerPart` is above 0.
struct SplitRequest {
  std::string inPath;
  std::string outPath;  // the parts' names start with it
  // A fixed count of parts of nearly equal line counts: the first (L mod parts) get one line more than
  // the others. The input is read twice (a count, then the copy), so it must be a file, not a pipe.
  // With fewer k lines than parts the last parts hold the header alone: the count is always the one
  // asked for.
  uint64_t parts = 0;
  // Parts of this many lines, the last one less; the input is read once, and may be a pipe. An input
  // without k lines gives one part with the header alone.
  uint64_t linesPerPart = 0;
};

// A run that does not complete (a stop, an error, a No) removes every part it wrote.
RunOutcome RunSplit(const SplitRequest& request, Reporter& reporter);

}  // namespace kelvara
