// Intersect: the k lines whose normalised k occurs in both inputs reach the output (input 1's line);
// every other k is listed, tagged with its input, in the activity log file. Each input must ascend
// (checked on the lines at the base n) and no k may exceed MAX_VALID_K (such lines are skipped).
#include <string>

#include "fileio/decimal_format.h"
#include "fileio/typical_line_output.h"
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_steps.h"
#include "merge/typical_lines.h"

namespace kelvara::merge {
namespace {

constexpr uint64_t MAX_VALID_K = 5'000'000'000'000'000;

enum class ReadResult { Ok, OrderError, ReadError };

// An input's line in hand, with its checks' state, while typical lines are merged in registers (see
// merge/typical_lines.h).
struct IntersectHand {
  IntersectHand(const MergeInput& in, uint64_t previousK, std::string_view kText)
      : line(in), previousK(previousK), kText(kText) {}

  TypicalHand<int64_t> line;  // its own Next is not used: a line is looked at before it is taken
  uint64_t previousK;
  std::string_view kText;

  // Takes the next line as IntersectInput::Advance does, when it is typical and passes the order and
  // range checks. False, with nothing taken, for any other: the general read takes it and reports it.
  [[gnu::always_inline]] bool Next() {
    TypicalLineCursor ahead = line.lines;
    std::string_view text;
    if (!ahead.Next(text)) return false;
    KLineReader reader = line.kLines;
    int64_t lineK = line.k;
    int32_t n = line.baseN;
    reader.Read(LineView{text, true}, lineK, n);
    const bool above = n > line.baseN;
    const int64_t newK = above ? NormalizedK(lineK, n, line.baseN) : lineK;
    if (!above && previousK > static_cast<uint64_t>(lineK)) return false;
    if (static_cast<uint64_t>(newK) > MAX_VALID_K) return false;
    line.lines = ahead;
    line.text = text;
    line.k = newK;
    line.kLines = reader;
    ++line.reads;
    if (above) {
      kText = {};
    } else {
      kText = reader.KText(LineView{text, true});
      previousK = static_cast<uint64_t>(lineK);
    }
    return true;
  }

  // The line that lists the current k as dropped: its digits as the line has them where they are the
  // text of its value, and the input's tag.
  [[gnu::always_inline]] char* PutDropped(char* out, std::string_view tag) const {
    if (!kText.empty()) [[likely]] {
      CopyShort(out, kText.data(), kText.size());
      out += kText.size();
    } else {
      out = FormatInt64(out, line.k);
    }
    CopyShort(out, tag.data(), tag.size());
    return out + tag.size();
  }
};

class IntersectInput {
 public:
  IntersectInput(MergeInput& in, int number, Reporter& reporter)
      : in_(in),
        number_(number),
        reporter_(reporter),
        previousK_(static_cast<uint64_t>(in.k)),
        kText_(in.kLines.KText(in.line)) {}

  MergeInput& in() { return in_; }
  // The state of a run of typical lines, and back (merge/typical_lines.h).
  IntersectHand TakeHand() const { return IntersectHand(in_, previousK_, kText_); }
  void GiveBack(const IntersectHand& hand) {
    hand.line.GiveBack(in_);
    previousK_ = hand.previousK;
    kText_ = hand.kText;
  }
  bool OutOfRange() const { return !in_.ended && static_cast<uint64_t>(in_.k) > MAX_VALID_K; }

  // Reads the next k line. A line above the base n is normalised and escapes the order check; any
  // other line must not be smaller than the previous one checked.
  [[gnu::always_inline]] ReadResult Advance() {
    if (in_.ended) return ReadResult::Ok;
    if (!in_.ReadNext()) [[unlikely]]
      return in_.ReadError() ? ReadResult::ReadError : ReadResult::Ok;
    int64_t k = in_.k;
    int32_t n = in_.baseN;
    in_.kLines.Read(in_.line, k, n);
    if (n > in_.baseN) {
      in_.k = NormalizedK(k, n, in_.baseN);
      kText_ = {};
      return ReadResult::Ok;
    }
    in_.k = k;
    kText_ = in_.kLines.KText(in_.line);
    if (previousK_ > static_cast<uint64_t>(k)) [[unlikely]]
      return ReportOrderError();
    previousK_ = static_cast<uint64_t>(k);
    return ReadResult::Ok;
  }

  // Lists the current k as dropped and moves on. A k at the base n is listed with the digits of its
  // line when they are the text of its value.
  [[gnu::always_inline]] ReadResult Drop(TextWriter& log, int64_t& removed) {
    ++removed;
    if (!kText_.empty()) [[likely]] {
      log.WriteText(kText_);
    } else {
      log.WriteInt64(in_.k);
    }
    log.WriteLine(number_ == 1 ? " file 1" : " file 2");
    return Advance();
  }

  // Skips lines whose k is out of range, reporting each; the message survives later progress lines.
  [[gnu::always_inline]] ReadResult SkipOutOfRange() {
    return OutOfRange() ? SkipLinesOutOfRange() : ReadResult::Ok;
  }

 private:
  [[gnu::noinline]] ReadResult ReportOrderError() {
    reporter_.LogError("*E* Previous k" + std::to_string(number_) + " " +
                       std::to_string(static_cast<int64_t>(previousK_)) + " > current line " +
                       in_.line.ToString());
    return ReadResult::OrderError;
  }

  [[gnu::noinline]] ReadResult SkipLinesOutOfRange() {
    while (OutOfRange()) {
      reporter_.LogError("*E* Invalid i64k" + std::to_string(number_) + " in line " + in_.line.ToString() +
                         ".");
      reporter_.TakeSnapshot();
      if (ReadResult r = Advance(); r != ReadResult::Ok) return r;
    }
    return ReadResult::Ok;
  }

  MergeInput& in_;
  int number_;
  Reporter& reporter_;
  uint64_t previousK_;      // the latest k at the base n that passed the order check
  std::string_view kText_;  // the digits of the current line that are the text of k, or empty
};

// The steps of RunIntersectSteps over typical lines, in registers: at most `maxSteps`, ending inside a
// step whose next line needs the general read (see `left`), which also reports an order or range error.
uint32_t RunTypicalSteps(IntersectInput& input1, IntersectInput& input2, TextWriter& out, TextWriter& log,
                         uint32_t maxSteps, LoopResult& result, Left& left) {
  IntersectHand a = input1.TakeHand();
  IntersectHand b = input2.TakeHand();
  TypicalLineOutput kept(out);
  TypicalLineOutput dropped(log);
  uint32_t steps = 0;
  left = Left::None;
  while (steps < maxSteps && kept.HasRoom() && dropped.HasRoom()) {
    ++steps;
    if (a.line.k == b.line.k) {
      kept.Put(a.line.text);
      if (!a.Next()) [[unlikely]] {
        left = Left::Both;
        break;
      }
      if (!b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    } else if (static_cast<uint64_t>(a.line.k) < static_cast<uint64_t>(b.line.k)) {
      ++result.removed1;
      dropped.PutMadeBy([&](char* at) { return a.PutDropped(at, " file 1"); });
      if (!a.Next()) [[unlikely]] {
        left = Left::Input1;
        break;
      }
    } else {
      ++result.removed2;
      dropped.PutMadeBy([&](char* at) { return b.PutDropped(at, " file 2"); });
      if (!b.Next()) [[unlikely]] {
        left = Left::Input2;
        break;
      }
    }
  }
  input1.GiveBack(a);
  input2.GiveBack(b);
  kept.GiveBack();
  dropped.GiveBack();
  return steps;
}

}  // namespace

LoopResult RunIntersectSteps(Reporter& reporter, MergeInput& in1, MergeInput& in2, LineCopier& out,
                             TextWriter& log, StepCounter& steps) {
  LoopResult result;
  IntersectInput a(in1, 1, reporter);
  IntersectInput b(in2, 2, reporter);
  auto stop = [&](ReadResult r) {
    result.end = r == ReadResult::OrderError ? LoopEnd::OrderError : LoopEnd::ReadError;
    if (r == ReadResult::ReadError) result.error = in1.ReadError() ? in1.ReadError() : in2.ReadError();
    return result;
  };

  while (!in1.ended || !in2.ended) {
    // The common stretch: whole typical lines on both sides, the output at a line start, and both k's
    // in range (only the first lines in hand may not be: they get a step before the range check).
    if (!in1.ended && !in2.ended && in1.line.lf && in2.line.lf && out.TakesWholeLines() && !a.OutOfRange() &&
        !b.OutOfRange()) {
      if (const uint32_t budget = steps.StepsBeforeProgress()) {
        Left left;
        const uint32_t taken = RunTypicalSteps(a, b, out.writer(), log, budget, result, left);
        steps.Took(taken);
        if (taken != 0) out.WroteWholeLines();
        ReadResult r = ReadResult::Ok;
        if (LeftInput1(left)) r = a.Advance();
        if (r == ReadResult::Ok && LeftInput2(left)) r = b.Advance();
        if (left != Left::None) {
          if (r == ReadResult::Ok) r = a.SkipOutOfRange();
          if (r == ReadResult::Ok) r = b.SkipOutOfRange();
        }
        if (r != ReadResult::Ok) return stop(r);
        if (taken != 0) continue;
      }
    }
    if (!steps.Begin()) {
      result.end = LoopEnd::WriteError;
      result.error = steps.WriteError();
      return result;
    }
    ReadResult r;
    if (in1.ended) {
      r = b.Drop(log, result.removed2);
    } else if (in2.ended) {
      r = a.Drop(log, result.removed1);
    } else if (in1.k == in2.k) {
      out.Write(in1.line, in1.Origin());
      r = a.Advance();
      if (r == ReadResult::Ok) r = b.Advance();
    } else if (static_cast<uint64_t>(in1.k) < static_cast<uint64_t>(in2.k)) {
      r = a.Drop(log, result.removed1);
    } else {
      r = b.Drop(log, result.removed2);
    }
    if (r == ReadResult::Ok) r = a.SkipOutOfRange();
    if (r == ReadResult::Ok) r = b.SkipOutOfRange();
    if (r != ReadResult::Ok) return stop(r);
  }
  return result;
}

}  // namespace kelvara::merge
