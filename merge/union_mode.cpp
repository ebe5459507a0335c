// Union: every k line of both inputs in ascending order of normalised k (compared unsigned); a k
// found in both is written once, as input 1's line.
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_steps.h"

namespace kelvara::merge {
namespace {

// Reads the next k line and its normalised k. A field the line lacks keeps its value: a line without
// a k repeats the current k, and one without an n counts as lying at the base n.
[[gnu::always_inline]] inline bool Advance(MergeInput& in) {
  if (in.ended || !in.ReadNext()) return in.ReadError() == 0;
  int64_t k = in.k;
  int32_t n = in.baseN;
  in.kLines.Read(in.line, k, n);
  in.k = NormalizedK(k, n, in.baseN);
  return true;
}

}  // namespace

LoopResult RunUnionSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, StepCounter& steps) {
  LoopResult result;
  while (!in1.ended || !in2.ended) {
    if (!steps.Begin()) return {LoopEnd::WriteError, steps.WriteError()};
    bool ok;
    if (!in1.ended && (in2.ended || static_cast<uint64_t>(in1.k) <= static_cast<uint64_t>(in2.k))) {
      const bool both = !in2.ended && in1.k == in2.k;
      out.Write(in1.line, in1.Origin());
      ok = Advance(in1);
      if (ok && both) ok = Advance(in2);
    } else {
      out.Write(in2.line, in2.Origin());
      ok = Advance(in2);
    }
    if (!ok) return {LoopEnd::ReadError, in1.ReadError() ? in1.ReadError() : in2.ReadError()};
  }
  return result;
}

}  // namespace kelvara::merge
