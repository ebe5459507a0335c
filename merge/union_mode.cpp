// Union: every k line of both inputs in ascending order of normalised k (compared unsigned); a k
// found in both is written once, as input 1's line.
#include "merge/merge_steps.h"
#include "merge/union_advance.h"

namespace kelvara::merge {

LoopResult RunUnionSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, StepCounter& steps) {
  LoopResult result;
  while (!in1.ended || !in2.ended) {
    if (!steps.Begin()) return {LoopEnd::WriteError, steps.WriteError()};
    bool ok;
    if (!in1.ended && (in2.ended || static_cast<uint64_t>(in1.k) <= static_cast<uint64_t>(in2.k))) {
      const bool both = !in2.ended && in1.k == in2.k;
      out.Write(in1.line, in1.Origin());
      ok = AdvanceUnionInput(in1);
      if (ok && both) ok = AdvanceUnionInput(in2);
    } else {
      out.Write(in2.line, in2.Origin());
      ok = AdvanceUnionInput(in2);
    }
    if (!ok) return {LoopEnd::ReadError, in1.ReadError() ? in1.ReadError() : in2.ReadError()};
  }
  return result;
}

}  // namespace kelvara::merge
