// Buffered text output in DOS text mode: every LF written becomes CR LF on disk.
//
// The writer owns a file handle. Bytes collect in a large buffer; full buffers are handed to a
// background thread that writes them while the caller goes on filling the other buffer, so that an
// operation's output costs the caller little more than a memcpy. The first error of any write, of the
// flush or of the close is kept (sticky) and reported by Error(), Flush() and Close().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "fileio/short_copy.h"
#include "os/file_system.h"

namespace kelvara {

class TextWriter {
 public:
  static constexpr size_t kDefaultBufferSize = size_t{1} << 20;

  // Takes ownership of `file`.
  explicit TextWriter(os::FileHandle file, size_t bufferSize = kDefaultBufferSize);
  ~TextWriter();  // closes the file if Close() was not called; errors are then lost
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Full buffers are written by the caller's thread itself, for a caller that has threads of its own.
  void WriteOnCallersThread();
  // Writes `text`, turning each LF into CR LF.
  void Write(std::string_view text);
  // Writes `text`, which holds no LF, and a line end: what Write() makes of `text` and an LF, without
  // looking for LFs. The copy loops' hot path (inline below).
  void WriteLine(std::string_view text);
  // The same for a line that `make(char* at)` writes at `at`: at most MaxSize bytes, no LF, their count
  // returned. It is made in the buffer itself where it fits: a line built elsewhere would be loaded
  // for the copy while its own stores are still in flight, which stalls the load.
  template <size_t MaxSize, typename Make>
  void WriteLineMadeBy(Make&& make);
  // The free part of the current buffer, for a loop that writes whole lines (ending in CR LF) straight
  // into it; WroteLinesUpTo() then takes the loop's end back.
  char* FreeBegin() const { return cur_; }
  char* FreeEnd() const { return end_; }
  void WroteLinesUpTo(char* end) {
    if (end == cur_) return;
    cur_ = end;
    atLineStart_ = true;
  }
  // Writes `text`, which holds no LF, as it is: what Write() makes of it, without looking for LFs.
  void WriteText(std::string_view text);
  // Writes lines already in their disk form, every LF after a CR, as they are: what Write() makes of
  // them with the CR of each CR LF taken away.
  void WriteCrLfLines(std::string_view lines) {
    if (lines.empty()) return;
    atLineStart_ = lines.back() == '\n';
    Append(lines.data(), lines.size());
  }
  // Writes a signed decimal number.
  void WriteInt64(int64_t value);
  // Writes one byte as it is (no LF conversion).
  void WriteRawByte(char c);

  // True when nothing has been written yet or the last character written was LF. Callers that copy
  // lines use it so that a line without its line end is never fused with the next one.
  bool AtLineStart() const { return atLineStart_; }

  // Hands every buffered byte to the system and waits for it to be written: 0 or the first error number.
  int Flush();
  // Flushes and closes the file: 0 or the first error number of any write, the flush or the close.
  int Close();
  // The first error number seen so far (0 when none). Background writes may report late: call Flush()
  // for a definite answer.
  int Error() const;
  // Total bytes handed to the writer after LF conversion.
  uint64_t BytesWritten() const;

 private:
  class Impl;
  void Spill();                                // the current buffer is full: hand it over
  void Append(const char* data, size_t size);  // copies bytes as they are, spilling as needed

  std::unique_ptr<Impl> impl_;
  char* cur_ = nullptr;  // next free byte of the current buffer
  char* end_ = nullptr;  // end of the current buffer
  bool atLineStart_ = true;
};

// A line of an input file is short: with room for it and its CR LF, one copy into the buffer.
[[gnu::always_inline]] inline void TextWriter::WriteLine(std::string_view text) {
  const size_t size = text.size();
  atLineStart_ = true;
  if (static_cast<size_t>(end_ - cur_) >= size + 2) [[likely]] {
    char* const out = cur_;
    kelvara::CopyShort(out, text.data(), size);
    out[size] = '\r';
    out[size + 1] = '\n';
    cur_ = out + size + 2;
    return;
  }
  Append(text.data(), size);
  Append("\r\n", 2);
}

template <size_t MaxSize, typename Make>
[[gnu::always_inline]] inline void TextWriter::WriteLineMadeBy(Make&& make) {
  if (static_cast<size_t>(end_ - cur_) >= MaxSize + 2) [[likely]] {
    char* const out = cur_;
    const size_t size = make(out);
    out[size] = '\r';
    out[size + 1] = '\n';
    cur_ = out + size + 2;
    atLineStart_ = true;
    return;
  }
  char line[MaxSize];
  WriteLine(std::string_view(line, make(line)));
}

[[gnu::always_inline]] inline void TextWriter::WriteText(std::string_view text) {
  const size_t size = text.size();
  if (size == 0) return;
  atLineStart_ = false;
  if (static_cast<size_t>(end_ - cur_) >= size) [[likely]] {
    kelvara::CopyShort(cur_, text.data(), size);
    cur_ += size;
    return;
  }
  Append(text.data(), size);
}

}  // namespace kelvara
