// The expansion job: a compressed Vantrel file becomes an input file again. The header line and the
// first k line are written as stored; every further k line is rebuilt from its difference, in the
// normalised output form (odd k) unless "Expand - Do Not normalize output" was ticked.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "compress/block_stream.h"
#include "compress/jobs.h"
#include "compress/rebuilt_lines.h"
#include "fileio/bin_file.h"
#include "fileio/error_text.h"
#include "fileio/hand_over.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "inputfile/vantrel_format.h"
#include "operation/messages.h"

namespace {

// Takes the next stored line; false (with the reason posted) when there is none.
bool TakeStoredLine(kelvara::Reporter& reporter, kelvara::BlockStreamReader& stream, std::string& line,
                    CEBinFile& input) {
  if (!stream.GetBuffer(line, input)) {
    if (!reporter.StopRequested()) reporter.LogError("GetBuffer failed");
    return false;
  }
  if (line.empty()) {
    reporter.LogError("GetBuffer first line is empty");
    return false;
  }
  return true;
}

// Rebuilds k lines from their differences: adds each difference to the running k and hands the k
// values in batches to a formatter thread, which writes their lines while the next blocks are
// decoded; while that thread is behind, this one formats the head of the next batch too. Every value
// added is written by the time Finish() returns, also when the job stops early.
class LineRebuilder {
 public:
  LineRebuilder(kelvara::TextWriter& out, int64_t baseK, int32_t baseN, bool normalize)
      : out_(out), formatter_(baseN, normalize), k_(baseK) {}
  ~LineRebuilder() { Finish(); }
  LineRebuilder(const LineRebuilder&) = delete;
  LineRebuilder& operator=(const LineRebuilder&) = delete;

  // Rebuilds the k line of one difference line (LF included); false when it holds no number.
  bool Add(std::string_view line) {
    int64_t d = 0;
    if (kelvara::ReadInt64(line, d) != 1) return false;
    Put(d);
    return true;
  }

  // Rebuilds the lines of `text` (whole lines, ending with an LF), up to the first one without a
  // number; bytes up to `readable` may be read. Returns the bytes of the lines rebuilt.
  size_t AddLines(std::string_view text, const char* readable) {
    size_t done = 0;
    for (;;) {
      const size_t before = filled_;
      bool bad = false;
      done += kelvara::RebuildDifferences(text.substr(done), readable, k_, batches_[filling_].get(), filled_,
                                          kBatchSize, bad);
      count_ += filled_ - before;
      if (filled_ == kBatchSize) HandOver();
      if (bad || done == text.size()) return done;
    }
  }

  uint64_t count() const { return count_; }

  // Writes every line rebuilt so far and stops the formatter thread.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (!formatterThread_.Started()) {
      formatter_.Format(out_, batches_[filling_].get(), filled_);
    } else {
      HandOver();
      formatterThread_.Stop();
    }
  }

 private:
  static constexpr size_t kBatchSize = 65536;

  // While the formatter thread is still at the batch before, this one formats the head of the next
  // itself, a share at a time, rather than wait: whichever thread has less to do takes on more lines.
  static constexpr size_t kShare = 4096;
  static constexpr size_t kMostShared = kBatchSize / 4 * 3;
  static constexpr size_t kSharedRoom = kMostShared * (kelvara::kMaxRebuiltLineChars + 2);

  struct Batch {
    const char* lines = nullptr;  // the head of the batch, formatted, with its line ends
    size_t linesSize = 0;
    const int64_t* values = nullptr;  // the rest, to format
    size_t count = 0;
  };

  // The running k stays at the base n; only the line written is normalised.
  void Put(int64_t d) {
    k_ = kelvara::AddedDifference(k_, d);
    batches_[filling_][filled_++] = k_;
    ++count_;
    if (filled_ == kBatchSize) HandOver();
  }

  // Gives the filled batch to the formatter thread, once it has finished the one before, and goes on
  // filling the other.
  void HandOver() {
    const int64_t* const values = batches_[filling_].get();
    char* const lines = lines_[filling_].get();
    char* end = lines;
    size_t shared = 0;
    while (shared + kShare <= std::min(filled_, kMostShared) && formatterThread_.Busy()) {
      for (size_t i = shared; i < shared + kShare; ++i) end = formatter_.PutLine(end, values[i]);
      shared += kShare;
    }
    formatterThread_.Submit(
        Batch{lines, static_cast<size_t>(end - lines), values + shared, filled_ - shared});
    filling_ ^= 1;
    filled_ = 0;
  }

  kelvara::TextWriter& out_;
  const kelvara::KLineFormatter formatter_;  // the formatter thread's while it runs
  int64_t k_;
  uint64_t count_ = 0;
  std::unique_ptr<int64_t[]> batches_[2] = {std::make_unique_for_overwrite<int64_t[]>(kBatchSize),
                                            std::make_unique_for_overwrite<int64_t[]>(kBatchSize)};
  std::unique_ptr<char[]> lines_[2] = {std::make_unique_for_overwrite<char[]>(kSharedRoom),
                                       std::make_unique_for_overwrite<char[]>(kSharedRoom)};
  int filling_ = 0;  // the batch being filled
  size_t filled_ = 0;
  bool finished_ = false;

  // Last: its thread uses everything above and ends before any of it goes.
  kelvara::OneSlotHandOver<Batch> formatterThread_{[this](const Batch& batch) {
    out_.WriteCrLfLines(std::string_view(batch.lines, batch.linesSize));
    formatter_.Format(out_, batch.values, batch.count);
  }};
};

// Sets `completed` when the job gets to its closing lines.
void Expand(kelvara::Reporter& reporter, const kelvara::ExpansionRequest& request, bool& completed) {
  const std::string& inPath = request.inPath;
  const std::string& outPath = request.outPath;
  if (!kelvara::CheckJobPaths(inPath, outPath, reporter)) return;
  TextFileC output(outPath);
  std::string error;
  // An open that a stop request broke off is no failure: the job just ends.
  if (!output.OpenWrite()) {
    if (reporter.StopRequested()) return;
    output.GetErrorText(error);
    return reporter.LogError(kelvara::text::kCannotOpenJobOutput + outPath + ".  " + error);
  }
  CEBinFile input(inPath);
  if (!input.sglReadOpen(error)) {
    if (reporter.StopRequested()) return;
    reporter.LogError("*E* Input file " + inPath + " failed to open.");
    return reporter.Log("   " + error);
  }
  reporter.Log("Expansion started " + inPath);
  // Too large for a worker's stack.
  const auto stream = std::make_unique<kelvara::BlockStreamReader>(reporter);
  if (!stream->OpenBuffer(input)) return reporter.LogError("OpenBuffer failed");

  kelvara::TextWriter& out = *output.GetFile();
  // The formatter thread writes the lines it makes itself: a third busy thread on two cores costs more
  // than the writes.
  out.WriteOnCallersThread();
  std::string line;
  if (!TakeStoredLine(reporter, *stream, line, input)) return;
  out.Write(line);
  if (!TakeStoredLine(reporter, *stream, line, input)) return;
  out.Write(line);
  int64_t baseK = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(line, baseK, baseN) != 2)
    return reporter.LogError("Base n value not found in 2nd line");

  uint64_t count = 0;
  {
    // Written on every way out, so that the output holds every line rebuilt before the end.
    auto rebuilder = std::make_unique<LineRebuilder>(out, baseK, baseN, request.normalize);
    // The runs lie in the stream's text buffer, all of which may be read.
    const char* const readable = stream->TextBufferEnd();
    for (;;) {
      // A stop request ends the job at a block's worth of lines, without its closing line.
      if (reporter.StopRequested()) return;
      // Most lines are taken straight from the decoded text; GetBuffer takes each line before which
      // it has to read or decode, exactly as it would if it handed out every line.
      const std::string_view run = stream->DeliverableLines();
      if (!run.empty()) {
        const size_t done = rebuilder->AddLines(run, readable);
        stream->SkipDeliveredText(static_cast<int32_t>(done));
        if (done != run.size()) return reporter.LogError("Diff value not found in line");
        continue;
      }
      // A failed take ends the data like its end; GetBuffer has posted why. One that a stop broke off
      // ends the job as the stop does.
      if (!stream->GetBuffer(line, input)) {
        if (reporter.StopRequested()) return;
        break;
      }
      if (line.empty()) break;
      if (!rebuilder->Add(line)) return reporter.LogError("Diff value not found in line");
    }
    rebuilder->Finish();
    count = rebuilder->count();
  }
  // The output counts as written only once it is flushed and closed without an error.
  if (int failure = output.Commit())
    return reporter.LogError(kelvara::text::kWriteError + kelvara::ErrorText(failure));
  reporter.Log(std::to_string(count + 2) + " lines processed");
  reporter.Log("Expansion finished " + inPath);
  completed = true;
}

}  // namespace

namespace kelvara {

RunOutcome RunExpansion(const ExpansionRequest& request, Reporter& reporter) {
  bool completed = false;
  Expand(reporter, request, completed);
  return completed ? RunOutcome::Completed : RunOutcome::EndedEarly;
}

}  // namespace kelvara
