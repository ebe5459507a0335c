// Union: every k line of both inputs in ascending order of normalised k (compared unsigned); a k
// found in both is written once, as input 1's line.
#include "merge/merge_steps.h"
#include "merge/typical_lines.h"
#include "merge/union_advance.h"

namespace kelvara::merge {
namespace {

// Merge steps over typical lines, with everything in registers, while both lines in hand are whole
// lines, the output takes them as they are and its buffer has room. Stops after at most `maxSteps`
// steps, or inside the step whose next line the cursor cannot give: that step's line is written and
// `left` says which inputs still have to read on. Returns the steps taken, that one included.
uint32_t RunTypicalSteps(MergeInput& in1, MergeInput& in2, TextWriter& out, uint32_t maxSteps, Left& left) {
  TypicalHand<int64_t> a(in1);
  TypicalHand<int64_t> b(in2);
  TypicalLineOutput output(out);
  uint32_t steps = 0;
  left = Left::None;
  while (steps < maxSteps && output.HasRoom()) {
    ++steps;
    if (static_cast<uint64_t>(a.k) <= static_cast<uint64_t>(b.k)) {
      const bool both = a.k == b.k;
      output.Put(a.text);
      if (!a.Next()) [[unlikely]] {
        left = both ? Left::Both : Left::Input1;
        break;
      }
      if (both && !b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    } else {
      output.Put(b.text);
      if (!b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    }
  }
  a.GiveBack(in1);
  b.GiveBack(in2);
  output.GiveBack();
  return steps;
}

}  // namespace

LoopResult RunUnionSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, StepCounter& steps) {
  LoopResult result;
  while (!in1.ended || !in2.ended) {
    bool ok = true;
    // The common stretch: whole typical lines on both sides.
    if (!in1.ended && !in2.ended && in1.line.lf && in2.line.lf && out.TakesWholeLines()) {
      if (const uint32_t budget = steps.StepsBeforeProgress()) {
        Left left;
        const uint32_t taken = RunTypicalSteps(in1, in2, out.writer(), budget, left);
        steps.Took(taken);
        if (taken != 0) out.WroteWholeLines();
        if (LeftInput1(left)) ok = AdvanceUnionInput(in1);
        if (ok && LeftInput2(left)) ok = AdvanceUnionInput(in2);
        if (!ok) return {LoopEnd::ReadError, in1.ReadError() ? in1.ReadError() : in2.ReadError()};
        if (taken != 0) continue;
      }
    }
    if (!steps.Begin()) return {LoopEnd::WriteError, steps.WriteError()};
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
