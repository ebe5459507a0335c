// The expansion of a compressed input, made into the reader's block as it asks: the stored header and
// first k line, then a k line rebuilt from each difference, every line with CR LF, byte for byte what
// Expand writes. What makes Expand fail makes the input damaged.
#include "compress/compressed_input.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "compress/rebuilt_k_batches.h"
#include "fileio/hand_over.h"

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
        const size_t count = std::min(static_cast<size_t>(limit - out), static_cast<size_t>(textEnd_ - textAt_));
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

  uint64_t FileBytesRead() const override { return ahead_ ? batch_->fileBytesRead : decoder_.FileBytesRead(); }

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

}  // namespace

bool LooksCompressed(std::string_view head) {
  if (head.empty()) return false;
  const auto first = static_cast<unsigned char>(head[0]);
  return first < 0x20 && first != '\t' && first != '\n' && first != '\r';
}

std::unique_ptr<InputSource> OpenCompressedInput(os::FileHandle file, std::string_view head,
                                                 const StopToken* stop) {
  if (!LooksCompressed(head)) return nullptr;
  return std::make_unique<CompressedInput>(file, head, stop);
}

}  // namespace kelvara
