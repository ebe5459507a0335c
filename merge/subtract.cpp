// Subtract: input 1's lines in their order, less those whose normalised k (compared unsigned, as Union
// compares) is among input 2's. Each input is checked to ascend as it is read; input 2 is read only as
// far as input 1 needs it.
#include "merge/subtract.h"

#include <array>
#include <cstdint>
#include <string>

#include "inputfile/k_line_reader.h"
#include "merge/input_start.h"
#include "merge/merge_frame.h"
#include "merge/merge_input.h"
#include "operation/input_texts.h"

namespace kelvara {

using merge::InputStart;
using merge::MergeFrame;
using merge::MergeInput;

namespace {

// Reads of input 2 between two looks at a stop request, while input 2 catches up with input 1.
constexpr uint64_t kCatchUpStopMask = 0xFFFF;

enum class Step { Ok, OrderError, ReadError };

// An input of Subtract: reads its k lines, normalises their k's and checks that they ascend.
class SubtractInput {
 public:
  explicit SubtractInput(MergeInput& in) : in_(in) {}

  MergeInput& in() { return in_; }
  uint64_t K() const { return static_cast<uint64_t>(in_.k); }

  // Reads the next k line. A field the line lacks keeps its value, as in Union: a line without a k
  // repeats the current k, one without an n counts as lying at the base n.
  [[gnu::always_inline]] Step Advance(Reporter& reporter) {
    if (in_.ended) return Step::Ok;
    // The read after a piece of a long line is more of the same line of the file.
    if (!LineCopier::IsPiece(in_.line)) ++lineNumber_;
    if (!in_.ReadNext()) [[unlikely]]
      return in_.ReadError() ? Step::ReadError : Step::Ok;
    int64_t k = in_.k;
    int32_t n = in_.baseN;
    in_.kLines.Read(in_.line, k, n);
    k = NormalizedK(k, n, in_.baseN);
    if (static_cast<uint64_t>(k) < static_cast<uint64_t>(in_.k)) [[unlikely]]
      return ReportOrderError(reporter);
    in_.k = k;
    return Step::Ok;
  }

 private:
  [[gnu::noinline]] Step ReportOrderError(Reporter& reporter) {
    reporter.LogError("*E* " + text::InputFile(in_.number) + text::kNotAscendingAtLine +
                      std::to_string(lineNumber_));
    return Step::OrderError;
  }

  MergeInput& in_;
  uint64_t lineNumber_ = 2;  // line of the file that the line in hand belongs to; the header is line 1
};

struct Counts {
  uint64_t kept = 0;
  uint64_t removed = 0;
};

}  // namespace

RunOutcome RunSubtract(const SubtractRequest& request, Reporter& reporter) {
  constexpr RunOutcome kEndedEarly = RunOutcome::EndedEarly;
  MergeInput in1(request.inPath1, 1);
  MergeInput in2(request.inPath2, 2);
  TextFileC out(request.outPath);
  // Subtract is a command beyond the form: its errors name their file.
  MergeFrame frame(reporter, merge::ErrorNaming::NameTheFile);

  // The opening steps of the two-input merge, in its order and with its texts.
  if (!frame.OpenInput(in1) || !frame.OpenInput(in2)) return kEndedEarly;
  frame.AddOutput(out, "output file", text::kCannotOpenOutput);
  if (!frame.CheckOutputs() || !frame.OpenOutputs()) return kEndedEarly;

  reporter.Log("Subtracting Vantrel input file 2 from file 1.");
  std::array<MergeInput*, 2> inputs{&in1, &in2};
  std::array<InputStart, 2> starts;
  if (!frame.ReadHeaders(inputs, starts)) return kEndedEarly;
  // The output is input 1 less some lines: its header is input 1's, whatever the p's.
  LineCopier copier(*out.GetFile());
  copier.Write(in1.header, in1.Origin());
  frame.LogHeaderChoice(in1.header, 1);

  // Not the merges' ReadKLines: input 2 may lack k lines, and a stop while input 1's first one is read
  // ends the run without a word, not even a failed write of the header.
  merge::ReadStartKLine(in1, starts[0]);
  if (!starts[0].hasKLine && starts[0].readError == 0 && reporter.StopRequested()) return kEndedEarly;
  if (!frame.HasKLine(starts[0], 1)) return kEndedEarly;
  // An input 2 without k lines takes nothing away: every line of input 1 is kept.
  merge::ReadStartKLine(in2, starts[1]);
  if (starts[1].readError != 0) return frame.ReadFailed(starts[1], 2);
  if (starts[1].hasKLine && !frame.HaveSameN(starts)) return kEndedEarly;
  SubtractInput a(in1);
  SubtractInput b(in2);

  Counts counts;
  uint64_t count = 0;  // lines of input 1 read; the one in hand is the latest
  uint64_t catchUpReads = 0;
  Step step = Step::Ok;
  bool stopped = false;
  while (!in1.ended) {
    if (++count % kProgressInterval == 0) {
      // A stop request is looked at here, often enough; a read it interrupted ends its input at once.
      if (reporter.StopRequested()) {
        stopped = true;
        break;
      }
      reporter.Progress(static_cast<uint32_t>(count), in1.file.BytesConsumed(), in1.file.FileSize());
      // A full disk shows up here rather than after the whole input has been read.
      if (int failure = copier.writer().Error()) return frame.WriteFailed(request.outPath, failure);
    }
    // Input 2 may hold long runs of k's that input 1 lacks: a stop is looked at there too.
    while (!in2.ended && b.K() < a.K()) {
      if ((++catchUpReads & kCatchUpStopMask) == 0 && reporter.StopRequested()) {
        stopped = true;
        break;
      }
      if ((step = b.Advance(reporter)) != Step::Ok) break;
    }
    if (stopped || step != Step::Ok) break;
    if (!in2.ended && b.K() == a.K()) {
      ++counts.removed;
    } else {
      copier.Write(in1.line, in1.Origin());
      ++counts.kept;
    }
    if ((step = a.Advance(reporter)) != Step::Ok) break;
  }

  if (step == Step::ReadError) return frame.ReadFailed(in1.ReadError() ? in1.file : in2.file);
  if (step == Step::OrderError) return frame.CloseOutputs();
  // Stopped (a read it interrupted ends its input): no closing line.
  if (stopped || reporter.StopRequested()) return kEndedEarly;
  return frame.Complete("Subtract done, " + std::to_string(counts.kept) + " Ks kept, " +
                        std::to_string(counts.removed) + " Ks removed");
}

}  // namespace kelvara
