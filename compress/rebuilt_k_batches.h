// The first stage of reading a compressed input: its stored lines, and the k values rebuilt from its
// differences, a batch at a time. Turning the values into text is left to whoever takes the batch, so
// that a reader on another thread can share that work (compress/compressed_input.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "compress/rebuilt_lines.h"
#include "operation/reporter.h"
#include "os/file_system.h"

namespace kelvara {

class BlockStreamReader;

// Room a rebuilt line needs: its text, which the formatter may overrun by a little, and CR LF.
inline constexpr size_t kRebuiltLineRoom = kMaxRebuiltLineChars + 2;

// What one fill gives: text (the stored lines, and lines already made of the first `formatted`
// values), then the lines of the values from `formatted` on.
struct RebuiltBatch {
  static constexpr size_t kMostValues = 16384;
  // A stored line is one that a text read gave: at most 389 characters, with CR LF.
  static constexpr size_t kTextRoom = kMostValues * kRebuiltLineRoom + 512;

  // Untouched room costs no memory until lines are made in it.
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(kTextRoom);
  size_t textSize = 0;
  std::unique_ptr<int64_t[]> values = std::make_unique_for_overwrite<int64_t[]>(kMostValues);
  size_t count = 0;
  size_t formatted = 0;
  // Bytes 0 when the input stops after this batch: at its end, on an error, or where a stop broke off
  // a read (interrupted; asking again goes on).
  os::ReadResult end{1, 0, false};
  uint64_t fileBytesRead = 0;  // of the file, when the batch was filled
};

// Keeps the first line the block stream reports, to say what is wrong with the data.
class StreamReporter : public Reporter {
 public:
  explicit StreamReporter(const StopToken* stop) : stop_(stop != nullptr ? *stop : never_) {}
  void Log(std::string_view) override {}
  void LogError(std::string_view line) override {
    if (first_.empty()) first_ = line;
  }
  const StopToken& Stop() const override { return stop_; }
  const std::string& First() const { return first_; }

 private:
  const StopToken never_;
  const StopToken& stop_;
  std::string first_;
};

// Decodes a compressed Vantrel file into batches: the stored header and first k line, as Expand writes
// them, then the running k of every difference, at the base n. What makes Expand fail makes the
// input damaged.
class RebuiltKDecoder {
 public:
  // Reads on from `file` after `head`, its first bytes.
  RebuiltKDecoder(os::FileHandle file, std::string_view head, const StopToken* stop);
  ~RebuiltKDecoder();
  RebuiltKDecoder(const RebuiltKDecoder&) = delete;
  RebuiltKDecoder& operator=(const RebuiltKDecoder&) = delete;

  // Fills `batch` anew with the next stored line or values, and says where the input stops.
  void Fill(RebuiltBatch& batch);

  // Makes the k lines in the output form; there from the batch after the first k line's on.
  const KLineFormatter& Formatter() const { return *formatter_; }
  uint64_t FileBytesRead() const;
  // What is wrong with damaged data.
  std::string FailureText() const { return "not a valid compressed Vantrel file: " + failure_; }

 private:
  enum class State { Header, FirstKLine, KLines, Ended, Failed };

  void Fail(int error, std::string text = {});
  bool TakeLine(bool& stopped);
  void FillStoredLine(RebuiltBatch& batch);
  void FillValues(RebuiltBatch& batch);
  // Stops the batch where the data stopped: at a failure, or a read that a stop broke off.
  void EndAfterTakeFailed(RebuiltBatch& batch, bool stopped);

  os::FileHandle file_;
  StreamReporter reporter_;
  std::unique_ptr<BlockStreamReader> stream_;  // too large for a stack
  std::optional<KLineFormatter> formatter_;
  State state_ = State::Header;
  int64_t k_ = 0;  // the running k, at the base n
  std::string line_;
  int error_ = 0;
  std::string failure_;
};

}  // namespace kelvara
