// Buffered DOS text-mode output, double-buffered with a lazily started background writer thread.
#include "fileio/text_writer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "fileio/decimal_format.h"
#include "fileio/hand_over.h"

namespace kelvara {

// Everything the caller's hot path does not touch: the file, the buffers and the thread.
class TextWriter::Impl {
 public:
  Impl(os::FileHandle file, size_t capacity) : file_(file), capacity_(capacity) {
    buffers_[0] = std::make_unique_for_overwrite<char[]>(capacity_);
  }

  char* Current() const { return buffers_[current_].get(); }
  size_t Capacity() const { return capacity_; }
  bool Closed() const { return closed_; }
  int Error() const { return error_.load(std::memory_order_acquire); }
  uint64_t HandedOver() const { return handedOver_; }

  // Keeps the first error only: later ones are usually consequences of it.
  void Record(int errorNumber) {
    int none = 0;
    error_.compare_exchange_strong(none, errorNumber, std::memory_order_acq_rel);
  }

  void WriteOnCallersThread() { onCallersThread_ = true; }

  // Gives `size` bytes of the current buffer to the background thread and switches to the other
  // buffer, which is free once the thread has finished the previous hand-over.
  void HandOver(size_t size) {
    if (onCallersThread_) {
      WriteAll(Current(), size);
      handedOver_ += size;
      return;
    }
    if (!background_.Started()) buffers_[1] = std::make_unique_for_overwrite<char[]>(capacity_);
    background_.Submit(Chunk{Current(), size});
    handedOver_ += size;
    current_ ^= 1;
  }

  // Writes the first `size` bytes of the current buffer once everything handed over is on disk.
  void FlushCurrent(size_t size) {
    background_.WaitIdle();
    WriteAll(Current(), size);
    handedOver_ += size;
  }

  void Close() {
    background_.Stop();
    if (const os::ErrorCode error = os::Close(file_)) Record(error);
    closed_ = true;
    buffers_[0].reset();
    buffers_[1].reset();
  }

 private:
  struct Chunk {
    const char* data = nullptr;
    size_t size = 0;
  };

  // After the first error the rest is dropped: the output is lost anyway, and a full disk should not
  // be hammered once per buffer.
  void WriteAll(const char* data, size_t size) {
    if (size == 0 || Error() != 0) return;
    if (const os::ErrorCode error = os::WriteAll(file_, data, size)) Record(error);
  }

  os::FileHandle file_;
  const size_t capacity_;
  std::unique_ptr<char[]> buffers_[2];
  int current_ = 0;          // the buffer the caller fills
  uint64_t handedOver_ = 0;  // bytes given to the thread or written so far
  bool closed_ = false;
  bool onCallersThread_ = false;  // full buffers are written by the caller, not handed over
  std::atomic<int> error_{0};
  // Last: its thread uses everything above and ends before any of it goes.
  OneSlotHandOver<Chunk> background_{[this](const Chunk& chunk) { WriteAll(chunk.data, chunk.size); }};
};

namespace {

// Copies `size` bytes to `out`, turning each LF into CR LF; `out` has room for twice `size`.
char* ConvertInto(char* out, const char* text, size_t size) {
  const char* const end = text + size;
  while (text < end) {
    const char* lf = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    if (lf == nullptr) {
      std::memcpy(out, text, static_cast<size_t>(end - text));
      return out + (end - text);
    }
    const size_t chunk = static_cast<size_t>(lf - text);
    std::memcpy(out, text, chunk);
    out += chunk;
    out[0] = '\r';
    out[1] = '\n';
    out += 2;
    text = lf + 1;
  }
  return out;
}

}  // namespace

TextWriter::TextWriter(os::FileHandle file, size_t bufferSize)
    : impl_(std::make_unique<Impl>(file, std::max<size_t>(bufferSize, 1))) {
  cur_ = impl_->Current();
  end_ = cur_ + impl_->Capacity();
}

TextWriter::~TextWriter() {
  if (!impl_->Closed()) Close();
}

void TextWriter::Write(std::string_view text) {
  if (text.empty()) return;
  atLineStart_ = text.back() == '\n';
  // Typical lines are short: with room for the worst case (all LFs) convert straight into the buffer.
  if (static_cast<size_t>(end_ - cur_) >= 2 * text.size()) {
    cur_ = ConvertInto(cur_, text.data(), text.size());
    return;
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf == nullptr ? end : lf;
    Append(p, static_cast<size_t>(stop - p));
    if (lf == nullptr) break;
    Append("\r\n", 2);
    p = lf + 1;
  }
}

void TextWriter::WriteInt64(int64_t value) {
  atLineStart_ = false;
  // Straight into the buffer when it has room for the longest number; digits never need LF conversion.
  if (end_ - cur_ >= kMaxDecimalChars) {
    cur_ = FormatInt64(cur_, value);
    return;
  }
  char text[kMaxDecimalChars];
  Append(text, static_cast<size_t>(FormatInt64(text, value) - text));
}

void TextWriter::WriteRawByte(char c) {
  atLineStart_ = c == '\n';
  Append(&c, 1);
}

void TextWriter::Append(const char* data, size_t size) {
  if (size == 0) return;
  if (static_cast<size_t>(end_ - cur_) >= size) {
    std::memcpy(cur_, data, size);
    cur_ += size;
    return;
  }
  if (impl_->Closed()) {
    impl_->Record(os::BadHandle());
    return;
  }
  while (size > 0) {
    if (cur_ == end_) Spill();
    const size_t chunk = std::min(size, static_cast<size_t>(end_ - cur_));
    std::memcpy(cur_, data, chunk);
    cur_ += chunk;
    data += chunk;
    size -= chunk;
  }
}

void TextWriter::Spill() {
  impl_->HandOver(static_cast<size_t>(cur_ - impl_->Current()));
  cur_ = impl_->Current();
  end_ = cur_ + impl_->Capacity();
}

int TextWriter::Flush() {
  if (impl_->Closed()) return impl_->Error();
  impl_->FlushCurrent(static_cast<size_t>(cur_ - impl_->Current()));
  cur_ = impl_->Current();
  return impl_->Error();
}

void TextWriter::WriteOnCallersThread() { impl_->WriteOnCallersThread(); }

int TextWriter::Close() {
  if (impl_->Closed()) return impl_->Error();
  Flush();
  impl_->Close();
  cur_ = end_ = nullptr;
  return impl_->Error();
}

int TextWriter::Error() const { return impl_->Error(); }

uint64_t TextWriter::BytesWritten() const {
  if (impl_->Closed()) return impl_->HandedOver();
  return impl_->HandedOver() + static_cast<uint64_t>(cur_ - impl_->Current());
}

}  // namespace kelvara
