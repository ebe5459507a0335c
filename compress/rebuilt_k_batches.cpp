// Decoding a compressed input into batches of rebuilt k values.
#include "compress/rebuilt_k_batches.h"

#include <utility>

#include "compress/block_stream.h"
#include "fileio/input_source.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

namespace {

// Differences wrap in 64 bits, as the compression made them.
int64_t Added(int64_t k, int64_t d) {
  return static_cast<int64_t>(static_cast<uint64_t>(k) + static_cast<uint64_t>(d));
}

}  // namespace

RebuiltKDecoder::RebuiltKDecoder(os::FileHandle file, std::string_view head, const StopToken* stop)
    : file_(file), reporter_(stop), stream_(std::make_unique<BlockStreamReader>(reporter_)) {
  if (!stream_->OpenBuffer(file)) {
    Fail(stream_->FileReadError() != 0 ? stream_->FileReadError() : kDamagedInputError);
    return;
  }
  stream_->TakeHead(head);
}

RebuiltKDecoder::~RebuiltKDecoder() = default;

uint64_t RebuiltKDecoder::FileBytesRead() const { return static_cast<uint64_t>(stream_->FileBytesRead()); }

void RebuiltKDecoder::Fail(int error, std::string text) {
  state_ = State::Failed;
  error_ = error;
  failure_ = text.empty() ? reporter_.First() : std::move(text);
  if (failure_.empty()) failure_ = "its data ends inside a line";
}

// The next stored line into line_. False when there is none; Failed is then set, unless a stop broke
// off a read (`stopped`).
bool RebuiltKDecoder::TakeLine(bool& stopped) {
  if (stream_->GetBuffer(line_, file_)) return true;
  if (reporter_.StopRequested() && reporter_.First().empty()) {
    stopped = true;
  } else {
    Fail(stream_->FileReadError() != 0 ? stream_->FileReadError() : kDamagedInputError);
  }
  return false;
}

void RebuiltKDecoder::EndAfterTakeFailed(RebuiltBatch& batch, bool stopped) {
  batch.end = stopped ? os::ReadResult{0, 0, true} : os::ReadResult{0, error_, false};
}

void RebuiltKDecoder::Fill(RebuiltBatch& batch) {
  batch.textSize = batch.count = batch.formatted = 0;
  batch.end = {1, 0, false};
  switch (state_) {
    case State::Failed:
      batch.end = {0, error_, false};
      break;
    case State::Ended:
      batch.end = {};
      break;
    case State::Header:
    case State::FirstKLine:
      FillStoredLine(batch);
      break;
    case State::KLines:
      FillValues(batch);
      break;
  }
  batch.fileBytesRead = FileBytesRead();
}

void RebuiltKDecoder::FillStoredLine(RebuiltBatch& batch) {
  bool stopped = false;
  if (!TakeLine(stopped)) return EndAfterTakeFailed(batch, stopped);
  if (line_.empty()) {
    Fail(kDamagedInputError, state_ == State::Header ? "it holds no header line" : "it holds no k line");
    batch.end = {0, error_, false};
    return;
  }
  // As Expand writes it: each LF as CR LF.
  char* const out = batch.text.get();
  for (const char c : line_) {
    if (c == '\n') out[batch.textSize++] = '\r';
    out[batch.textSize++] = c;
  }
  if (state_ == State::Header) {
    state_ = State::FirstKLine;
    return;
  }
  int32_t baseN = 0;
  if (ReadKLine(line_, k_, baseN) != 2) {
    // The line itself goes out before the failure, as it would from a file that Expand wrote.
    Fail(kDamagedInputError, "Base n value not found in 2nd line");
    batch.end = {0, error_, false};
    return;
  }
  formatter_.emplace(baseN, /*normalize=*/true);
  state_ = State::KLines;
}

void RebuiltKDecoder::FillValues(RebuiltBatch& batch) {
  int64_t* const values = batch.values.get();
  // The runs lie in the stream's text buffer, all of which may be read.
  const char* const readable = stream_->TextBufferEnd();
  while (batch.count < RebuiltBatch::kMostValues) {
    // Most lines are taken straight from the decoded text; GetBuffer takes each line before which it
    // has to read or decode, exactly as it would if it handed out every line.
    const std::string_view run = stream_->DeliverableLines();
    if (!run.empty()) {
      const char* const begin = run.data();
      const char* const end = begin + run.size();
      const char* lineStart = begin;
      // The running k and the count live in locals: kept in members, each store of a value could
      // change them, and every line would load them back.
      int64_t k = k_;
      size_t count = batch.count;
      bool bad = false;
      for (const char* block = begin; block < end && count < RebuiltBatch::kMostValues && !bad; block += 64) {
        for (uint64_t lfs = LineFeedBits(block, end); lfs != 0; lfs &= lfs - 1) {
          const char* const lf = block + __builtin_ctzll(lfs);
          int64_t d = 0;
          if (!ReadShortDifference(lineStart, lf, readable, d) &&
              ReadInt64(std::string_view(lineStart, static_cast<size_t>(lf + 1 - lineStart)), d) != 1) {
            bad = true;
            break;
          }
          k = Added(k, d);
          values[count++] = k;
          lineStart = lf + 1;
          if (count == RebuiltBatch::kMostValues) break;
        }
      }
      k_ = k;
      batch.count = count;
      stream_->SkipDeliveredText(static_cast<int32_t>(lineStart - begin));
      if (bad) {
        Fail(kDamagedInputError, "Diff value not found in line");
        batch.end = {0, error_, false};
        return;
      }
      continue;
    }
    bool stopped = false;
    if (!TakeLine(stopped)) return EndAfterTakeFailed(batch, stopped);
    if (line_.empty()) {
      state_ = State::Ended;
      batch.end = {};
      return;
    }
    int64_t d = 0;
    if (ReadInt64(line_, d) != 1) {
      Fail(kDamagedInputError, "Diff value not found in line");
      batch.end = {0, error_, false};
      return;
    }
    k_ = Added(k_, d);
    values[batch.count++] = k_;
  }
}

}  // namespace kelvara
