// Intersect: the k lines whose normalised k occurs in both inputs reach the output (input 1's line);
// every other k is listed, tagged with its input, in the activity log file. Each input must ascend
// (checked on the lines at the base n) and no k may exceed MAX_VALID_K (such lines are skipped).
#include <string>

#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_steps.h"

namespace kelvara::merge {
namespace {

constexpr uint64_t MAX_VALID_K = 5'000'000'000'000'000;

enum class ReadResult { Ok, OrderError, ReadError };

class IntersectInput {
 public:
  IntersectInput(MergeInput& in, int number, Reporter& reporter)
      : in_(in),
        number_(number),
        reporter_(reporter),
        previousK_(static_cast<uint64_t>(in.k)),
        kText_(in.kLines.KText(in.line)) {}

  MergeInput& in() { return in_; }
  bool OutOfRange() const { return !in_.ended && static_cast<uint64_t>(in_.k) > MAX_VALID_K; }

  // Reads the next k line. A line above the base n is normalised and escapes the order check; any
  // other line must not be smaller than the previous one checked.
  [[gnu::always_inline]] ReadResult Advance() {
    if (in_.ended) return ReadResult::Ok;
    if (!in_.ReadNext()) [[unlikely]] return in_.ReadError() ? ReadResult::ReadError : ReadResult::Ok;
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
    if (previousK_ > static_cast<uint64_t>(k)) [[unlikely]] return ReportOrderError();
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
