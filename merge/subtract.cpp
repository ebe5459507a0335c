// Subtract: input 1's lines in their order, less those whose normalised k (compared unsigned, as Union
// compares) is among input 2's. Each input is checked to ascend as it is read; input 2 is read only as
// far as input 1 needs it.
#include "merge/subtract.h"

#include <cstdint>
#include <string>

#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"
#include "operation/frame.h"
#include "operation/messages.h"

namespace kelvara {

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

  // The first k line gives k and the base n; fields it lacks stay 0.
  bool ReadFirst() {
    if (!in_.ReadNext()) return false;
    in_.kLines.Read(in_.line, in_.k, in_.baseN);
    return true;
  }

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
    reporter.LogError("*E* Vantrel Input File " + std::to_string(in_.number) +
                      " is not in ascending order at line " + std::to_string(lineNumber_));
    return Step::OrderError;
  }

  MergeInput& in_;
  uint64_t lineNumber_ = 2;  // line of the file that the line in hand belongs to; the header is line 1
};

struct Counts {
  uint64_t kept = 0;
  uint64_t removed = 0;
};

bool OpenInput(Reporter& reporter, MergeInput& in, const char* cannotOpen) {
  if (!CheckInputExists(reporter, in.file.GetPath(), in.number, true)) return false;
  if (in.file.OpenRead()) return true;
  std::string error;
  in.file.GetErrorText(error);
  ReportOpenFailure(reporter, cannotOpen, in.file.GetPath(), error, true);
  return false;
}

// Reads line 1 of an input. False, with the report logged, when the input is empty or a read failed.
bool ReadHeaderLine(Reporter& reporter, MergeInput& in) {
  in.ReadHeader();
  if (!in.header.empty()) return true;
  if (in.ReadError()) {
    ReportReadErrorText(reporter, NamedReadErrorText(in.file));
  } else if (!reporter.StopRequested()) {  // a read ended by a stop says nothing about the input
    reporter.Log(in.number == 1 ? "Vantrel Input File 1 is empty" : "Vantrel Input File 2 is empty");
  }
  return false;
}

}  // namespace

RunOutcome RunSubtract(const SubtractRequest& request, Reporter& reporter) {
  constexpr RunOutcome kEndedEarly = RunOutcome::EndedEarly;
  MergeInput in1(request.inPath1, 1);
  MergeInput in2(request.inPath2, 2);
  in1.file.StopOn(reporter.Stop());
  in2.file.StopOn(reporter.Stop());
  TextFileC out(request.outPath);

  // The opening steps of the two-input merge, in its order and with its texts.
  if (!OpenInput(reporter, in1, text::kCannotOpenInput1)) return kEndedEarly;
  if (!OpenInput(reporter, in2, text::kCannotOpenInput2)) return kEndedEarly;
  if (!CheckDistinctOutput(reporter, {"output file", request.outPath},
                           {{"input file 1", request.inPath1}, {"input file 2", request.inPath2}}, true)) {
    return kEndedEarly;
  }
  if (!ConfirmOverwrite(reporter, request.outPath, text::kMergeAborted)) return kEndedEarly;
  if (!out.OpenWrite()) {
    std::string error;
    out.GetErrorText(error);
    ReportOpenFailure(reporter, text::kCannotOpenOutput, request.outPath, error, true);
    return kEndedEarly;
  }

  // A run that ends before its closing line keeps what it wrote; a failed write shows after the reason.
  const auto closeOutput = [&] {
    if (int failure = out.Commit()) return ReportNamedWriteError(reporter, request.outPath, failure);
    return kEndedEarly;
  };
  const auto stopEarly = [&](const char* reason) {
    reporter.Log(reason);
    return closeOutput();
  };

  reporter.Log("Subtracting Vantrel input file 2 from file 1.");
  if (!ReadHeaderLine(reporter, in1) || !ReadHeaderLine(reporter, in2)) return kEndedEarly;
  if (CheckHeader(in1.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 1 line 1 is invalid format");
  }
  if (CheckHeader(in2.header).status != HeaderStatus::Valid) {
    return stopEarly("Vantrel Input File 2 line 1 is invalid format");
  }
  LineCopier copier(*out.GetFile());
  copier.Write(in1.header, in1.Origin());
  reporter.Log("Using p=" + std::to_string(LeadingNumber(in1.header)) + " from file 1, " +
               std::string(HeaderQuote(in1.header)));
  reporter.TakeSnapshot();

  SubtractInput a(in1);
  SubtractInput b(in2);
  if (!a.ReadFirst()) {
    if (in1.ReadError()) return ReportReadErrorText(reporter, NamedReadErrorText(in1.file));
    if (reporter.StopRequested()) return kEndedEarly;
    return stopEarly("Vantrel Input File 1 contains no k's");
  }
  // An input 2 without k lines takes nothing away: every line of input 1 is kept.
  if (!b.ReadFirst() && in2.ReadError()) return ReportReadErrorText(reporter, NamedReadErrorText(in2.file));
  if (!in2.ended && in1.baseN != in2.baseN) return stopEarly("Input files do not have the same n value.");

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
      if (int failure = copier.writer().Error()) return ReportNamedWriteError(reporter, request.outPath, failure);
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

  if (step == Step::ReadError) {
    return ReportReadErrorText(reporter, NamedReadErrorText(in1.ReadError() ? in1.file : in2.file));
  }
  if (step == Step::OrderError) return closeOutput();
  // Stopped (a read it interrupted ends its input): no closing line.
  if (stopped || reporter.StopRequested()) return kEndedEarly;
  if (int failure = out.Commit()) return ReportNamedWriteError(reporter, request.outPath, failure);
  reporter.Log("Subtract done, " + std::to_string(counts.kept) + " Ks kept, " +
               std::to_string(counts.removed) + " Ks removed");
  return RunOutcome::Completed;
}

}  // namespace kelvara
