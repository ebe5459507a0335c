// Decoding a compressed input into batches of rebuilt k values.
#include "compress/rebuilt_k_batches.h"

#include <utility>

#include "compress/block_stream.h"
#include "fileio/input_source.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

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
      bool bad = false;
      const size_t taken =
          RebuildDifferences(run, readable, k_, values, batch.count, RebuiltBatch::kMostValues, bad);
      stream_->SkipDeliveredText(static_cast<int32_t>(taken));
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
    k_ = AddedDifference(k_, d);
    values[batch.count++] = k_;
  }
}

}  // namespace kelvara
