// The compressed block stream: difference text is cut into blocks of about BLOCK_SIZE bytes, each
// compressed into one self-contained LZW stream; on reading, the streams are decoded one at a time and
// their text handed out line by line. The writer and the reader own their buffers; a job makes one on
// the heap (they are too large for a worker's stack) and reports their failures through its reporter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "operation/reporter.h"
#include "os/file_system.h"

class CEBinFile;

namespace kelvara {

// Collected text at which a block is compressed; also the encoder's output capacity, the largest
// chunk read from the file at once and the refill threshold on reading.
inline constexpr int32_t BLOCK_SIZE = 30000;
// Output capacity given to the decoder: the largest block that can be read back. A block ends with the
// line that took it to BLOCK_SIZE bytes or more, and the longest difference line is 21 bytes, so the
// writer makes blocks of up to 30020 bytes; the window must hold them all.
inline constexpr int32_t DECODE_WINDOW = 30021;
// Size of each of the stream's two buffers.
inline constexpr int32_t STREAM_BUFFER_SIZE = 61000;

static_assert(BLOCK_SIZE + DECODE_WINDOW <= STREAM_BUFFER_SIZE, "undelivered text must fit the raw buffer");
static_assert(2 * BLOCK_SIZE <= STREAM_BUFFER_SIZE, "pending compressed bytes must fit the buffer");

using StreamBuffer = std::array<uint8_t, STREAM_BUFFER_SIZE>;

// The stream as the compression writes it.
class BlockStreamWriter {
 public:
  explicit BlockStreamWriter(Reporter& reporter) : reporter_(reporter) {}

  // Collects `count` bytes of text; at BLOCK_SIZE bytes or more, compresses and writes them as one
  // stream. False, with the stream's line posted, when that failed.
  bool PutBuffer(const uint8_t* data, int32_t count, CEBinFile& file);
  // Compresses and writes what is collected, if anything.
  bool FlushBuffer(CEBinFile& file);

  // The text collected and not yet written (a job may collect lines in place), and the last block's
  // compressed bytes.
  StreamBuffer m_rawBuffer;
  StreamBuffer m_compBuffer;
  int32_t m_nRawCount = 0;
  int32_t m_nCompCount = 0;

 private:
  bool WriteBlock(CEBinFile& file);
  Reporter& reporter_;
};

// The stream as the expansion reads it.
class BlockStreamReader {
 public:
  explicit BlockStreamReader(Reporter& reporter) : reporter_(reporter) {}

  // Starts reading `file`: takes its size (a pipe or device has none and is read to its end).
  bool OpenBuffer(CEBinFile& file);
  bool OpenBuffer(os::FileHandle file);
  // Takes `head`, the first bytes of the file, read already by the caller (at most BLOCK_SIZE bytes):
  // the stream goes on reading after them. Right after OpenBuffer.
  void TakeHead(std::string_view head);
  // The next line of text, LF included; empty at the end of the data. False, with the stream's line
  // posted, when a read or a decoding failed or the text ends inside a line (which `line` then holds);
  // false with nothing posted when a stop request broke off a read.
  bool GetBuffer(std::string& line, CEBinFile& file);
  bool GetBuffer(std::string& line, os::FileHandle file);
  // The error of the read of the file that made GetBuffer fail (kFileShrankError for a file cut short
  // under the run), 0 when none did.
  int FileReadError() const { return m_nFileReadError; }
  // Bytes of the file read so far.
  int64_t FileBytesRead() const { return m_nFileRead; }

  // The whole lines, from the next one on, that GetBuffer would hand out one per call without reading
  // the file or decoding a stream first: a reader may take them in one go and then skip them with
  // SkipDeliveredText, with the same outcome as that many GetBuffer calls. Empty when the next call
  // has to read or decode, at the end of the data, and when the next line is the unfinished last one.
  std::string_view DeliverableLines() const;
  // Marks the first `bytes` bytes of DeliverableLines as handed out.
  void SkipDeliveredText(int32_t bytes) { m_nRawPos += bytes; }
  // The end of the text buffer: everything before it may be read, also past the text.
  const char* TextBufferEnd() const {
    return reinterpret_cast<const char*>(m_rawBuffer.data() + m_rawBuffer.size());
  }

 private:
  bool NeedsRead() const;
  bool NeedsDecode() const;

  Reporter& reporter_;
  StreamBuffer m_rawBuffer;   // decoded text; handed out from m_nRawPos to m_nRawCount
  StreamBuffer m_compBuffer;  // compressed bytes read; decoded from m_nCompPos to m_nCompCount
  int32_t m_nRawCount = 0;
  int32_t m_nCompCount = 0;
  int32_t m_nRawPos = 0;
  int32_t m_nCompPos = 0;
  int64_t m_nFileSize = 0;
  int64_t m_nFileRead = 0;
  bool m_bFileSizeKnown = true;  // false for a pipe or device, which is read to its end
  int m_nFileReadError = 0;
};

}  // namespace kelvara
