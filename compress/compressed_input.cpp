// The expansion of a compressed input, made a buffer at a time as its reader asks: the stored header
// and first k line, then a k line rebuilt from each difference, every line with CR LF, byte for byte
// what Expand writes. What makes Expand fail makes the input damaged.
#include "compress/compressed_input.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "compress/block_stream.h"
#include "compress/rebuilt_lines.h"
#include "fileio/error_text.h"
#include "fileio/read_ahead.h"
#include "fileio/run_control.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

namespace {

// Keeps the first line the block stream reports, to say what is wrong with the data.
class StreamReporter : public Reporter {
 public:
  explicit StreamReporter(const StopToken* stop) : stop_(stop != nullptr ? *stop : never_) {}
  void Log(std::string_view) override {}
  void LogError(std::string_view line) override {
    if (first_.empty()) first_ = line;
  }
  void Alert(std::string_view) override {}
  bool Ask(std::string_view) override { return false; }
  void TakeSnapshot() override {}
  void Progress(uint32_t, uint64_t, uint64_t) override {}
  const StopToken& Stop() const override { return stop_; }
  const std::string& First() const { return first_; }

 private:
  const StopToken never_;
  const StopToken& stop_;
  std::string first_;
};

class CompressedInput : public InputSource {
 public:
  CompressedInput(os::FileHandle file, std::string_view head, const StopToken* stop)
      : file_(file), reporter_(stop), stream_(std::make_unique<BlockStreamReader>(reporter_)) {
    if (!stream_->OpenBuffer(file)) {
      Fail(stream_->FileReadError() != 0 ? stream_->FileReadError() : kDamagedInputError);
      return;
    }
    stream_->TakeHead(head);
  }

  os::ReadResult Read(void* data, size_t size) override {
    if (start_ == end_) {
      if (state_ == State::Failed) return {0, error_, false};
      if (state_ == State::Ended) return {};
      // Lines go straight into a reader's block that has room for many; a small one is served from
      // the buffer.
      const bool direct = state_ == State::KLines && size >= kBufferSize;
      out_ = direct ? static_cast<char*>(data) : buffer_.get();
      capacity_ = direct ? size : kBufferSize;
      start_ = end_ = 0;
      const bool produced = Produce();
      if (direct) {
        const size_t count = end_;
        start_ = end_ = 0;
        if (count != 0) return {count, 0, false};
      }
      if (!produced) return {0, 0, true};  // a stop broke off a read of the file
      if (start_ == end_) return Read(data, size);
    }
    const size_t count = std::min(size, end_ - start_);
    std::memcpy(data, buffer_.get() + start_, count);
    start_ += count;
    return {count, 0, false};
  }

  uint64_t FileBytesRead() const override { return static_cast<uint64_t>(stream_->FileBytesRead()); }

  std::string FailureText() const override { return "not a valid compressed Vantrel file: " + failure_; }

 private:
  enum class State { Header, FirstKLine, KLines, Ended, Failed };
  static constexpr size_t kBufferSize = size_t{64} << 10;
  // Room a rebuilt line needs: its text, which the formatter may overrun by a little, and CR LF.
  static constexpr size_t kLineRoom = kMaxRebuiltLineChars + 2;

  void Fail(int error, std::string text = {}) {
    state_ = State::Failed;
    error_ = error;
    failure_ = text.empty() ? reporter_.First() : std::move(text);
    if (failure_.empty()) failure_ = "its data ends inside a line";
  }

  // The next stored line into line_. False when there is none; Failed is then set, unless a stop
  // broke off a read (`stopped`).
  bool TakeLine(bool& stopped) {
    if (stream_->GetBuffer(line_, file_)) return true;
    if (reporter_.StopRequested() && reporter_.First().empty()) {
      stopped = true;
    } else {
      Fail(stream_->FileReadError() != 0 ? stream_->FileReadError() : kDamagedInputError);
    }
    return false;
  }

  // A stored line as Expand writes it: each LF as CR LF.
  void PutStoredLine() {
    for (const char c : line_) {
      if (c == '\n') out_[end_++] = '\r';
      out_[end_++] = c;
    }
  }

  // Differences wrap in 64 bits, as the compression made them.
  static int64_t Added(int64_t k, int64_t d) {
    return static_cast<int64_t>(static_cast<uint64_t>(k) + static_cast<uint64_t>(d));
  }
  void PutK(int64_t d) {
    k_ = Added(k_, d);
    end_ = static_cast<size_t>(formatter_->PutLine(out_ + end_, k_) - out_);
  }

  // Fills the buffer from empty with the next lines; false when a stop broke off a read.
  bool Produce() {
    bool stopped = false;
    if (state_ == State::Header || state_ == State::FirstKLine) {
      if (!TakeLine(stopped)) return !stopped;
      if (line_.empty()) {
        Fail(kDamagedInputError, state_ == State::Header ? "it holds no header line" : "it holds no k line");
        return true;
      }
      // A stored line is one the compression read: it fits the buffer many times over.
      PutStoredLine();
      if (state_ == State::Header) {
        state_ = State::FirstKLine;
        return true;
      }
      int32_t baseN = 0;
      if (ReadKLine(line_, k_, baseN) != 2) {
        Fail(kDamagedInputError, "Base n value not found in 2nd line");
        return true;
      }
      formatter_.emplace(baseN, /*normalize=*/true);
      state_ = State::KLines;
      return true;
    }
    const char* const readable = stream_->TextBufferEnd();
    while (capacity_ - end_ >= kLineRoom) {
      const std::string_view run = stream_->DeliverableLines();
      if (!run.empty()) {
        const char* lineStart = run.data();
        const char* const runEnd = run.data() + run.size();
        bool bad = false;
        // The running k and the fill level live in locals: kept in the members, each store of a line's
        // bytes could change them, and every line would load them back.
        int64_t k = k_;
        size_t end = end_;
        char* const out = out_;
        const size_t lastStart = capacity_ - kLineRoom;  // a line made at or before it fits
        const KLineFormatter& formatter = *formatter_;
        for (const char* lf; lineStart != runEnd && end <= lastStart; lineStart = lf + 1) {
          lf =
              static_cast<const char*>(std::memchr(lineStart, '\n', static_cast<size_t>(runEnd - lineStart)));
          int64_t d = 0;
          if (!ReadShortDifference(lineStart, lf, readable, d) &&
              ReadInt64(std::string_view(lineStart, static_cast<size_t>(lf + 1 - lineStart)), d) != 1) {
            bad = true;
            break;
          }
          k = Added(k, d);
          end = static_cast<size_t>(formatter.PutLine(out + end, k) - out);
        }
        k_ = k;
        end_ = end;
        stream_->SkipDeliveredText(static_cast<int32_t>(lineStart - run.data()));
        if (bad) {
          Fail(kDamagedInputError, "Diff value not found in line");
          return true;
        }
        continue;
      }
      if (!TakeLine(stopped)) return !stopped || end_ != 0;
      if (line_.empty()) {
        state_ = State::Ended;
        return true;
      }
      int64_t d = 0;
      if (ReadInt64(line_, d) != 1) {
        Fail(kDamagedInputError, "Diff value not found in line");
        return true;
      }
      PutK(d);
    }
    return true;
  }

  os::FileHandle file_;
  StreamReporter reporter_;
  std::unique_ptr<BlockStreamReader> stream_;  // too large for a stack
  std::optional<KLineFormatter> formatter_;    // from the first k line's n on
  State state_ = State::Header;
  int64_t k_ = 0;  // the running k, at the base n
  std::string line_;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  char* out_ = nullptr;  // where lines are made: the buffer or the reader's block
  size_t capacity_ = 0;
  size_t start_ = 0;  // the next byte of the buffer handed out
  size_t end_ = 0;
  int error_ = 0;
  std::string failure_;
};

}  // namespace

bool LooksCompressed(std::string_view head) {
  if (head.empty()) return false;
  const auto first = static_cast<unsigned char>(head[0]);
  return first < 0x20 && first != '\t' && first != '\n' && first != '\r';
}

std::unique_ptr<InputSource> OpenCompressedInput(os::FileHandle file, std::string_view head,
                                                 const StopToken* stop) {
  if (!LooksCompressed(head)) return nullptr;
  auto input = std::make_unique<CompressedInput>(file, head, stop);
  // A file on a disk is expanded a buffer ahead, on a thread of its own; a pipe as it is read, so that
  // a stop breaks off a read that waits.
  if (!os::HasSize(file)) return input;
  return std::make_unique<ReadAhead>(std::move(input));
}

}  // namespace kelvara
