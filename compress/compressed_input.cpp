// Compressed inputs: recognised by their content, and read as their expansion, made into the reader's
// block as it asks: the stored header and first k line, then a k line rebuilt from each difference,
// every line with CR LF, byte for byte what Expand writes. What makes Expand fail makes the input
// damaged.
#include "compress/compressed_input.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "compress/block_stream.h"
#include "compress/lzw_codec.h"
#include "compress/rebuilt_k_batches.h"
#include "fileio/hand_over.h"
#include "fileio/text_file.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

namespace {

// The lines of the batches, made into the reader's block as it asks. For a file on a disk the batches
// are decoded a step ahead on a thread of their own, which also makes the lines of the batch in hand
// for as long as the reader has not come back for it: a reader with much work of its own leaves all
// of that to the other thread, one that only passes the lines on makes most of them itself. A pipe is
// decoded as it is read, so that a stop breaks off a read that waits.
class CompressedInput : public InputSource {
 public:
  CompressedInput(os::FileHandle file, std::string_view head, const StopToken* stop)
      : decoder_(file, head, stop), ahead_(os::HasSize(file)) {
    if (ahead_) worker_.Submit(spare_.get());
  }
  ~CompressedInput() override { worker_.Stop(); }

  os::ReadResult Read(void* data, size_t size) override {
    char* const begin = static_cast<char*>(data);
    char* out = begin;
    char* const limit = begin + size;
    for (;;) {
      // Text made before: the batch's, or the one line that a small read left over.
      if (textAt_ != textEnd_) {
        const size_t count =
            std::min(static_cast<size_t>(limit - out), static_cast<size_t>(textEnd_ - textAt_));
        std::memcpy(out, textAt_, count);
        out += count;
        textAt_ += count;
        if (out == limit) break;
        continue;
      }
      if (next_ != batch_->count) {
        const KLineFormatter& formatter = decoder_.Formatter();
        const int64_t* const values = batch_->values.get();
        if (static_cast<size_t>(limit - out) < kRebuiltLineRoom) {
          if (out != begin) break;
          // Too small a read for a line: it goes through the spill.
          textAt_ = spill_;
          textEnd_ = formatter.PutLine(spill_, values[next_++]);
          continue;
        }
        // Every line made at or before this point fits.
        char* const lastStart = limit - kRebuiltLineRoom;
        const size_t count = batch_->count;
        size_t next = next_;
        while (next != count && out <= lastStart) out = formatter.PutLine(out, values[next++]);
        next_ = next;
        if (next != count) break;
        continue;
      }
      // The batch is done: the input stops after it, or the next is taken.
      const os::ReadResult end = batch_->end;
      if (end.bytes == 0) {
        if (out != begin) break;
        // After an interrupted read, the next goes on with the next batch (which the worker is already
        // decoding); the end of the data and an error stay.
        if (end.interrupted) batch_->end = {1, 0, false};
        return end;
      }
      TakeNext();
    }
    return {static_cast<size_t>(out - begin), 0, false};
  }

  uint64_t FileBytesRead() const override {
    return ahead_ ? batch_->fileBytesRead : decoder_.FileBytesRead();
  }

  std::string FailureText() const override { return decoder_.FailureText(); }

 private:
  // Lines the worker makes between two looks at whether the reader waits for it.
  static constexpr size_t kShare = 2048;

  // Puts the next batch in hand: decodes it here, or takes the one decoded ahead and has the worker
  // go on with the next.
  void TakeNext() {
    if (!ahead_) {
      decoder_.Fill(*batch_);
    } else {
      readerWaits_.store(true, std::memory_order_relaxed);
      worker_.WaitIdle();
      readerWaits_.store(false, std::memory_order_relaxed);
      std::swap(batch_, spare_);
      const os::ReadResult end = batch_->end;
      if (end.bytes != 0 || end.interrupted) worker_.Submit(spare_.get());
    }
    textAt_ = batch_->text.get();
    textEnd_ = textAt_ + batch_->textSize;
    next_ = batch_->formatted;
  }

  // On the worker: fills `batch`, then makes its lines until the reader comes for it.
  void FillAhead(RebuiltBatch& batch) {
    decoder_.Fill(batch);
    if (batch.count == 0) return;
    const KLineFormatter& formatter = decoder_.Formatter();
    char* out = batch.text.get() + batch.textSize;
    size_t formatted = 0;
    while (formatted != batch.count && !readerWaits_.load(std::memory_order_relaxed)) {
      const size_t stop = std::min(batch.count, formatted + kShare);
      for (; formatted != stop; ++formatted) out = formatter.PutLine(out, batch.values[formatted]);
    }
    batch.textSize = static_cast<size_t>(out - batch.text.get());
    batch.formatted = formatted;
  }

  RebuiltKDecoder decoder_;  // the worker's while it runs
  const bool ahead_;
  // Empty, standing at their end, until the first batch is taken.
  std::unique_ptr<RebuiltBatch> batch_ = std::make_unique<RebuiltBatch>();
  std::unique_ptr<RebuiltBatch> spare_ = std::make_unique<RebuiltBatch>();
  const char* textAt_ = nullptr;
  const char* textEnd_ = nullptr;
  size_t next_ = 0;  // the next value of the batch in hand whose line is to be made
  char spill_[kRebuiltLineRoom];
  std::atomic<bool> readerWaits_{false};
  // Last: its thread uses everything above and ends before any of it goes.
  OneSlotHandOver<RebuiltBatch*> worker_{[this](RebuiltBatch* const& batch) { FillAhead(*batch); }};
};

// How far text is what Compress stores: its header line (the first read of the input: up to 389
// characters, any but NUL, and its LF), its first k line (the same, "k n" as ReadKLine takes it), then
// a difference line per k line, as FormatInt64 writes it, every line ended with LF.
enum class Shape {
  kBroken,  // no text that starts so is stored
  kOpen,    // the start of such text
  kWhole,   // such text, whole
};

// A read of the input gives up to TextFileC::kMaxReadChars characters; a stored line without its own
// LF gets one.
constexpr size_t kStoredChars = TextFileC::kMaxReadChars;

// Whether `digits`, after a '-' when `negative`, is a difference as FormatInt64 writes it, or for an
// `open` line can still become one.
bool IsDifference(std::string_view digits, bool negative, bool open) {
  if (digits.empty()) return open;
  if (digits[0] == '0' && (negative || digits.size() > 1)) return false;
  if (digits.size() < 19) return true;
  return digits.size() == 19 && digits <= (negative ? "9223372036854775808" : "9223372036854775807");
}

Shape ShapeOf(std::string_view text) {
  // The stored lines: any characters but NUL, and the second a k line.
  size_t start = 0;
  for (int line = 0; line < 2; ++line) {
    const size_t lf = text.find('\n', start);
    const bool open = lf == std::string_view::npos;
    const std::string_view content = text.substr(start, open ? std::string_view::npos : lf - start);
    if (content.size() > kStoredChars || content.find('\0') != std::string_view::npos) return Shape::kBroken;
    if (line == 1) {
      // A start of a k line reads as one with "0 0" after it, whatever part of it is there.
      int64_t k = 0;
      int32_t n = 0;
      if (ReadKLine(open ? std::string(content) + "0 0" : std::string(content), k, n) != 2)
        return Shape::kBroken;
    }
    if (open) return Shape::kOpen;
    start = lf + 1;
  }
  // The difference lines, a block of them at a time: one pass.
  const char* p = text.data() + start;
  const char* const end = text.data() + text.size();
  while (p != end) {
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    while (p != end && detail::IsDigit(*p)) ++p;
    const std::string_view number(digits, static_cast<size_t>(p - digits));
    const bool open = p == end;
    if (!IsDifference(number, negative, open)) return Shape::kBroken;
    if (open) return Shape::kOpen;
    if (*p++ != '\n') return Shape::kBroken;
  }
  return Shape::kWhole;
}

}  // namespace

HeadKind RecogniseHead(std::string_view head, bool atEnd) {
  // Compress writes no stream longer than BLOCK_SIZE bytes.
  const auto window = static_cast<uint32_t>(std::min(head.size(), static_cast<size_t>(BLOCK_SIZE)));
  const auto text = std::make_unique_for_overwrite<uint8_t[]>(DECODE_WINDOW);
  int32_t decoded = 0;
  uint32_t used = 0;
  const int32_t result = DecompressBuffer(text.get(), DECODE_WINDOW, decoded,
                                          reinterpret_cast<const uint8_t*>(head.data()), window, used,
                                          /*acceptLeadingZero=*/true);
  const std::string_view lines(reinterpret_cast<const char*>(text.get()), static_cast<size_t>(decoded));
  const Shape shape = ShapeOf(lines);
  const bool more = !atEnd && head.size() < static_cast<size_t>(BLOCK_SIZE);
  if (result == LZW_TRUNCATED && more && shape != Shape::kBroken) return HeadKind::kUndecided;
  // The end code's last eight bits are 0, and the stream is completed with zero bits: its last byte
  // is 0x00, a byte that no text holds.
  if (result == LZW_OK && head[used - 1] == '\0' && shape == Shape::kWhole) {
    // Every block but the last holds BLOCK_SIZE bytes of text or more: a shorter one ends the file.
    if (decoded >= BLOCK_SIZE) return HeadKind::kCompressed;
    if (head.size() == used) return atEnd ? HeadKind::kCompressed : HeadKind::kUndecided;
  }
  // Not as Compress writes a file. One that it wrote and that was cut or damaged since is still read
  // as compressed, so that the damage is reported rather than its bytes taken for text: it holds a
  // 0x00 byte, which no text does, and it starts as such a file does: with a control character (a
  // header that starts with a digit), or with the header line and the k line that Compress stores.
  const auto first = head.empty() ? 0u : static_cast<unsigned char>(head[0]);
  const bool controlFirst = first < 0x20 && first != '\t' && first != '\n' && first != '\r';
  const size_t firstLf = lines.find('\n');
  const bool storedLines = shape != Shape::kBroken && firstLf != std::string_view::npos &&
                           lines.find('\n', firstLf + 1) != std::string_view::npos;
  const bool damaged = head.find('\0') != std::string_view::npos && (controlFirst || storedLines);
  return damaged ? HeadKind::kCompressed : HeadKind::kText;
}

bool LooksCompressed(std::string_view bytes) {
  const size_t most = static_cast<size_t>(BLOCK_SIZE) + 1;
  return RecogniseHead(bytes.substr(0, most), bytes.size() <= most) == HeadKind::kCompressed;
}

std::unique_ptr<InputSource> OpenCompressedInput(os::FileHandle file, InputHead& head,
                                                 const StopToken* stop) {
  // A pipe may give a few bytes a read. The head is looked at after every read while it is short, as
  // a text typed or streamed is; a longer one that still cannot tell is mostly a compressed file, and
  // is looked at again once it grew by an eighth, so that the looks cost a few decodings in all.
  constexpr size_t kShortHead = 4096;
  size_t looked = 0;
  for (;;) {
    const size_t size = head.Bytes().size();
    if (size < kShortHead || size - looked >= looked / 8 || size >= static_cast<size_t>(BLOCK_SIZE) ||
        head.AtEnd()) {
      looked = size;
      const HeadKind kind = RecogniseHead(head.Bytes(), head.AtEnd());
      if (kind == HeadKind::kCompressed) return std::make_unique<CompressedInput>(file, head.Bytes(), stop);
      if (kind == HeadKind::kText) return nullptr;
    }
    if (head.AtEnd()) return nullptr;
    // A byte past BLOCK_SIZE is read only to learn whether the file ends with a stream of that length.
    const size_t limit = size < static_cast<size_t>(BLOCK_SIZE) ? BLOCK_SIZE : BLOCK_SIZE + 1;
    // A failed read, or one that a stop broke off, leaves what was read to the text reader.
    if (!head.ReadMore(limit) && !head.AtEnd()) return nullptr;
  }
}

}  // namespace kelvara
