// The compressed block stream: difference text collected into blocks of about BLOCK_SIZE bytes, each
// written as one LZW stream; and on reading, streams decoded one at a time and handed out line by line.
#include "compress/block_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "compress/block_writer.h"
#include "compress/lzw_codec.h"
#include "fileio/bin_file.h"
#include "fileio/error_text.h"
#include "operation/messages.h"
#include "os/file_system.h"

namespace {

// Reads up to `size` bytes into `data`, stopping early only at the end of the file or at a read that
// a stop request broke off (`stopped`); `total` gets the count read. 0 or the system error of a failed
// read.
kelvara::os::ErrorCode ReadUpTo(kelvara::os::FileHandle file, uint8_t* data, size_t size, size_t& total,
                                const kelvara::Reporter& reporter, bool& stopped) {
  total = 0;
  stopped = false;
  while (total < size) {
    const kelvara::os::ReadResult got = kelvara::os::Read(file, data + total, size - total);
    if (got.interrupted) {
      if (!reporter.StopRequested()) continue;
      stopped = true;
      break;
    }
    if (got.error != 0) return got.error;
    if (got.bytes == 0) break;
    total += got.bytes;
  }
  return 0;
}

}  // namespace

namespace kelvara {

bool BlockStreamWriter::WriteBlock(CEBinFile& file) {
  const std::string failure = CompressAndWriteBlock(m_compBuffer.data(), m_nCompCount, m_rawBuffer.data(),
                                                    m_nRawCount, file.GetHandle());
  if (failure.empty()) return true;
  reporter_.LogError(failure);
  return false;
}

bool BlockStreamWriter::PutBuffer(const uint8_t* data, int32_t count, CEBinFile& file) {
  std::memcpy(m_rawBuffer.data() + m_nRawCount, data, static_cast<size_t>(count));
  m_nRawCount += count;
  if (m_nRawCount < BLOCK_SIZE) return true;
  if (!WriteBlock(file)) return false;
  m_nRawCount = 0;
  m_nCompCount = 0;
  return true;
}

bool BlockStreamWriter::FlushBuffer(CEBinFile& file) {
  if (m_nRawCount == 0) return true;
  if (!WriteBlock(file)) return false;
  m_nRawCount = 0;
  return true;
}

// GetBuffer reads the next chunk of the file while less than a whole stream may be pending.
bool BlockStreamReader::NeedsRead() const {
  return m_nCompCount - m_nCompPos < BLOCK_SIZE && m_nFileSize - m_nFileRead != 0;
}

// GetBuffer decodes the next stream while less than a block of text is waiting.
bool BlockStreamReader::NeedsDecode() const {
  return m_nCompPos < m_nCompCount && m_nRawCount - m_nRawPos < BLOCK_SIZE;
}

bool BlockStreamReader::OpenBuffer(CEBinFile& file) { return OpenBuffer(file.GetHandle()); }

bool BlockStreamReader::OpenBuffer(os::FileHandle file) {
  uint64_t size = 0;
  if (const kelvara::os::ErrorCode error = kelvara::os::Size(file, size)) {
    // The size query shares the wording of a failed write.
    reporter_.LogError("*E* Write error " + ErrorText(error));
    return false;
  }
  // A pipe or a device has no size: it is read to its end.
  m_bFileSizeKnown = os::HasSize(file);
  m_nFileSize = m_bFileSizeKnown ? static_cast<int64_t>(size) : INT64_MAX;
  m_nFileRead = 0;
  m_nRawCount = 0;
  m_nCompCount = 0;
  m_nRawPos = 0;
  m_nCompPos = 0;
  m_nFileReadError = 0;
  return true;
}

void BlockStreamReader::TakeHead(std::string_view head) {
  std::memcpy(m_compBuffer.data(), head.data(), head.size());
  m_nCompCount = static_cast<int32_t>(head.size());
  m_nFileRead = static_cast<int64_t>(head.size());
}

bool BlockStreamReader::GetBuffer(std::string& line, CEBinFile& file) {
  return GetBuffer(line, file.GetHandle());
}

bool BlockStreamReader::GetBuffer(std::string& line, os::FileHandle file) {
  line.clear();

  // Keep at least one whole stream in memory: no stream is longer than BLOCK_SIZE bytes.
  if (NeedsRead()) {
    const int32_t pending = m_nCompCount - m_nCompPos;
    const int64_t left = m_nFileSize - m_nFileRead;
    const auto wanted = static_cast<size_t>(std::min<int64_t>(left, BLOCK_SIZE));
    std::memmove(m_compBuffer.data(), m_compBuffer.data() + m_nCompPos, static_cast<size_t>(pending));
    size_t got = 0;
    bool stopped = false;
    if (const kelvara::os::ErrorCode error =
            ReadUpTo(file, m_compBuffer.data() + pending, wanted, got, reporter_, stopped)) {
      m_nFileReadError = error;
      reporter_.LogError("*E* Read error " + ErrorText(error));
      return false;
    }
    // The input ends here, with nothing said: the job sees the stop.
    if (stopped) return false;
    m_nFileRead += static_cast<int64_t>(got);
    if (got < wanted) {
      // A file that ends before the size it had at the open was cut under the run.
      if (m_bFileSizeKnown) {
        m_nFileReadError = kFileShrankError;
        reporter_.LogError(text::kReadError + ErrorText(kFileShrankError));
        return false;
      }
      m_nFileSize = m_nFileRead;
    }
    m_nCompCount = pending + static_cast<int32_t>(got);
    m_nCompPos = 0;
  }

  if (NeedsDecode()) {
    const int32_t undelivered = m_nRawCount - m_nRawPos;
    std::memmove(m_rawBuffer.data(), m_rawBuffer.data() + m_nRawPos, static_cast<size_t>(undelivered));
    m_nRawCount = undelivered;
    m_nRawPos = 0;
    int32_t decoded = 0;
    uint32_t used = 0;
    const int32_t result = DecompressBuffer(
        m_rawBuffer.data() + m_nRawCount, DECODE_WINDOW, decoded, m_compBuffer.data() + m_nCompPos,
        static_cast<uint32_t>(m_nCompCount - m_nCompPos), used, /*acceptLeadingZero=*/true);
    if (result != 0) {
      reporter_.LogError("DecompressBuffer failed with code " + std::to_string(result));
      return false;
    }
    m_nCompPos += static_cast<int32_t>(used);
    m_nRawCount += decoded;
  }

  if (m_nRawPos >= m_nRawCount) return true;  // the data has ended
  const uint8_t* start = m_rawBuffer.data() + m_nRawPos;
  const size_t available = static_cast<size_t>(m_nRawCount - m_nRawPos);
  const auto* lf = static_cast<const uint8_t*>(std::memchr(start, '\n', available));
  if (lf == nullptr) {
    // The text ends inside a line: hand out what there is and report it by the result.
    line.assign(reinterpret_cast<const char*>(start), available);
    return false;
  }
  const size_t length = static_cast<size_t>(lf - start) + 1;
  line.assign(reinterpret_cast<const char*>(start), length);
  m_nRawPos += static_cast<int32_t>(length);
  return true;
}

std::string_view BlockStreamReader::DeliverableLines() const {
  if (NeedsRead()) return {};
  const auto* const text = reinterpret_cast<const char*>(m_rawBuffer.data());
  const int32_t start = m_nRawPos;
  const int32_t end = m_nRawCount;
  // While streams are pending, a line may be handed out without decoding only if at least a block of
  // text is undelivered where it starts; once every stream is decoded, every whole line may.
  int32_t lastStart = end;
  if (m_nCompPos < m_nCompCount) lastStart = end - BLOCK_SIZE;
  if (lastStart < start) return {};
  // The run ends with the line that holds lastStart, or with the last whole line before it.
  const char* stop = nullptr;
  if (lastStart < end)
    stop =
        static_cast<const char*>(std::memchr(text + lastStart, '\n', static_cast<size_t>(end - lastStart)));
  if (stop == nullptr) {
    const size_t last = std::string_view(text + start, static_cast<size_t>(lastStart - start)).rfind('\n');
    if (last == std::string_view::npos) return {};
    stop = text + start + last;
  }
  return {text + start, static_cast<size_t>(stop + 1 - (text + start))};
}

}  // namespace kelvara
