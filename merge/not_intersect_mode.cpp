// !Intersect: the k lines whose plain 32-bit k occurs in both inputs reach the output (input 1's
// line); every other line is copied, as read, to the activity log file. No normalisation, no checks.
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_steps.h"

namespace kelvara::merge {
namespace {

// Reads the next k line's k as a 32-bit value; a line without a k repeats the current one.
[[gnu::always_inline]] inline bool Advance(MergeInput& in) {
  if (in.ended || !in.ReadNext()) return in.ReadError() == 0;
  auto k = static_cast<int32_t>(in.k);
  int32_t n = in.baseN;
  in.kLines.Read(in.line, k, n);
  in.k = k;
  return true;
}

}  // namespace

LoopResult RunNotIntersectSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, LineCopier& log,
                                StepCounter& steps) {
  LoopResult result;
  while (!in1.ended || !in2.ended) {
    if (!steps.Begin()) return {LoopEnd::WriteError, steps.WriteError(), result.removed1, result.removed2};
    bool ok;
    // k holds a sign-extended 32-bit value, so comparing it as 64 bits orders it as 32 bits.
    if (in1.ended || (!in2.ended && in2.k < in1.k)) {
      ++result.removed2;
      log.Write(in2.line, in2.Origin());
      ok = Advance(in2);
    } else if (in2.ended || in1.k < in2.k) {
      ++result.removed1;
      log.Write(in1.line, in1.Origin());
      ok = Advance(in1);
    } else {
      out.Write(in1.line, in1.Origin());
      ok = Advance(in1) && Advance(in2);
    }
    if (!ok) {
      result.end = LoopEnd::ReadError;
      result.error = in1.ReadError() ? in1.ReadError() : in2.ReadError();
      return result;
    }
  }
  return result;
}

}  // namespace kelvara::merge
