// How a union reads on in an input, shared by the two-input and the many-input union.
#pragma once

#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"

namespace kelvara::merge {

// Reads the next k line and its normalised k. A field the line lacks keeps its value: a line without
// a k repeats the current k, and one without an n counts as lying at the base n. False only when the
// read failed.
[[gnu::always_inline]] inline bool AdvanceUnionInput(MergeInput& in) {
  if (in.ended || !in.ReadNext()) return in.ReadError() == 0;
  int64_t k = in.k;
  int32_t n = in.baseN;
  in.kLines.Read(in.line, k, n);
  in.k = NormalizedK(k, n, in.baseN);
  return true;
}

}  // namespace kelvara::merge
