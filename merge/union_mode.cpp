// Union: every k line of both inputs in ascending order of normalised k (compared unsigned); a k
// found in both is written once, as input 1's line.
#include "fileio/line_view.h"
#include "merge/merge_steps.h"
#include "merge/union_advance.h"

namespace kelvara::merge {
namespace {

// An input's line in hand while typical lines are merged in registers.
struct Hand {
  explicit Hand(const MergeInput& in)
      : lines(in.file.TypicalLines()), text(in.line.text), k(in.k), reads(in.reads), kLines(in.kLines) {}

  // Takes the next line when it is typical, with its k read as AdvanceUnionInput reads it.
  [[gnu::always_inline]] bool Next(int32_t baseN) {
    if (!lines.Next(text)) return false;
    ++reads;
    int64_t lineK = k;
    int32_t n = baseN;
    kLines.Read(LineView{text, true}, lineK, n);
    k = NormalizedK(lineK, n, baseN);
    return true;
  }
  void GiveBack(MergeInput& in) const {
    in.file.Resume(lines);
    in.line = LineView{text, true};
    in.k = k;
    in.reads = reads;
    in.kLines = kLines;
  }

  TypicalLineCursor lines;
  std::string_view text;
  int64_t k;
  uint64_t reads;
  KLineReader kLines;
};

[[gnu::always_inline]] inline char* PutLine(char* out, std::string_view text) {
  CopyShort(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  return out + text.size() + 2;
}

// Which inputs a step left to the general reader: the line it needed next was not a typical one.
enum class Left { None, Input1, Input2, Both };

// Merge steps over typical lines, with everything in registers, while both lines in hand are whole
// lines, the output takes them as they are and its buffer has room. Stops after at most `maxSteps`
// steps, or inside the step whose next line the cursor cannot give: that step's line is written and
// `left` says which inputs still have to read on. Returns the steps taken, that one included.
uint32_t RunTypicalSteps(MergeInput& in1, MergeInput& in2, TextWriter& out, uint32_t maxSteps, Left& left) {
  Hand a(in1);
  Hand b(in2);
  const int32_t baseN1 = in1.baseN;
  const int32_t baseN2 = in2.baseN;
  char* cur = out.FreeBegin();
  // A typical line and its CR LF always fit in this much room.
  char* const last = out.FreeEnd() - (TextFileC::kMaxReadChars + 2);
  uint32_t steps = 0;
  left = Left::None;
  while (steps < maxSteps && cur <= last) {
    ++steps;
    if (static_cast<uint64_t>(a.k) <= static_cast<uint64_t>(b.k)) {
      const bool both = a.k == b.k;
      cur = PutLine(cur, a.text);
      if (!a.Next(baseN1)) [[unlikely]] {
        left = both ? Left::Both : Left::Input1;
        break;
      }
      if (both && !b.Next(baseN2)) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    } else {
      cur = PutLine(cur, b.text);
      if (!b.Next(baseN2)) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    }
  }
  a.GiveBack(in1);
  b.GiveBack(in2);
  out.WroteLinesUpTo(cur);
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
        if (left == Left::Input1 || left == Left::Both) ok = AdvanceUnionInput(in1);
        if (ok && (left == Left::Input2 || left == Left::Both)) ok = AdvanceUnionInput(in2);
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
