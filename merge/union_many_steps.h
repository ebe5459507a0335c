// The merge steps of the many-input union: one pass over inputs whose first k lines are in hand.
#pragma once

#include <span>
#include <string>

#include "fileio/line_copier.h"
#include "merge/merge_input.h"
#include "merge/merge_steps.h"
#include "merge/union_progress.h"

namespace kelvara::merge {

// Writes every k line of `inputs` (in input order; ended ones take no part) in ascending order of
// normalised k, compared unsigned. Each step writes the line of the lowest-numbered input at the
// smallest k and reads on in every input at that k, so that repeats pair off across the inputs as
// they do in the two-input union. Ends with every input ended, or early at a read error, a write
// error or a stop (WriteError with error 0). A read error's text names its input.
LoopResult RunUnionManySteps(std::span<MergeInput* const> inputs, LineCopier& out, UnionProgress& progress);

}  // namespace kelvara::merge
