// How a union reads on in an input, shared by the two-input and the many-input union.
#pragma once

#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"

namespace kelvara::merge {

// Reads the k of the line in hand and normalises it. A field the line lacks keeps its value: a line
// without a k repeats the current k, and one without an n counts as lying at the base n.
[[gnu::always_inline]] inline void ReadUnionK(MergeInput& in) {
  int64_t k = in.k;
  int32_t n = in.baseN;
  in.kLines.Read(in.line, k, n);
  in.k = NormalizedK(k, n, in.baseN);
}

// Reads the next k line and its normalised k. False only when the read failed.
[[gnu::always_inline]] inline bool AdvanceUnionInput(MergeInput& in) {
  if (in.ended || !in.ReadNext()) return in.ReadError() == 0;
  ReadUnionK(in);
  return true;
}

// AdvanceUnionInput for a scratch file of the rounds that holds line ends after pieces nothing
// continued (MergeInput::closedPieces): the empty line that such a line end reads as is passed over.
bool AdvanceScratchInput(MergeInput& in);

// AdvanceUnionInput for an input of a many-input pass, an original input or a scratch file.
[[gnu::always_inline]] inline bool AdvanceManyInput(MergeInput& in) {
  if (!in.closedPieces.empty()) [[unlikely]]
    return AdvanceScratchInput(in);
  return AdvanceUnionInput(in);
}

}  // namespace kelvara::merge
