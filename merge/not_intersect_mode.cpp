// !Intersect: the k lines whose plain 32-bit k occurs in both inputs reach the output (input 1's
// line); every other line is copied, as read, to the activity log file. No normalisation, no checks.
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_steps.h"
#include "merge/typical_lines.h"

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

// The steps of RunNotIntersectSteps over typical lines, in registers, as union_mode.cpp takes them:
// at most `maxSteps`, ending inside a step whose next line needs the general read (see `left`).
uint32_t RunTypicalSteps(MergeInput& in1, MergeInput& in2, TextWriter& out, TextWriter& log,
                         uint32_t maxSteps, LoopResult& result, Left& left) {
  TypicalHand<int32_t> a(in1);
  TypicalHand<int32_t> b(in2);
  TypicalLineOutput kept(out);
  TypicalLineOutput dropped(log);
  uint32_t steps = 0;
  left = Left::None;
  while (steps < maxSteps && kept.HasRoom() && dropped.HasRoom()) {
    ++steps;
    if (b.k < a.k) {
      ++result.removed2;
      dropped.Put(b.text);
      if (!b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    } else if (a.k < b.k) {
      ++result.removed1;
      dropped.Put(a.text);
      if (!a.Next()) [[unlikely]] {
        left = Left::Input1;
        break;
      }
    } else {
      kept.Put(a.text);
      if (!a.Next()) [[unlikely]] {
        left = Left::Both;
        break;
      }
      if (!b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    }
  }
  a.GiveBack(in1);
  b.GiveBack(in2);
  kept.GiveBack();
  dropped.GiveBack();
  return steps;
}

}  // namespace

LoopResult RunNotIntersectSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, LineCopier& log,
                                StepCounter& steps) {
  LoopResult result;
  auto readError = [&] {
    result.end = LoopEnd::ReadError;
    result.error = in1.ReadError() ? in1.ReadError() : in2.ReadError();
    return result;
  };
  while (!in1.ended || !in2.ended) {
    // The common stretch: whole typical lines on both sides, both outputs at a line start.
    if (!in1.ended && !in2.ended && in1.line.lf && in2.line.lf && out.TakesWholeLines() &&
        log.TakesWholeLines()) {
      if (const uint32_t budget = steps.StepsBeforeProgress()) {
        Left left;
        const uint32_t taken = RunTypicalSteps(in1, in2, out.writer(), log.writer(), budget, result, left);
        steps.Took(taken);
        if (taken != 0) {
          out.WroteWholeLines();
          log.WroteWholeLines();
        }
        bool ok = true;
        if (LeftInput1(left)) ok = Advance(in1);
        if (ok && LeftInput2(left)) ok = Advance(in2);
        if (!ok) return readError();
        if (taken != 0) continue;
      }
    }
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
    if (!ok) return readError();
  }
  return result;
}

}  // namespace kelvara::merge
