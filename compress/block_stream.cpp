// The compressed block stream: difference text collected into blocks of about BLOCK_SIZE bytes, each
// written as one LZW stream; and on reading, streams decoded one at a time and handed out line by line.
#include "compress/block_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "compress/lzw_codec.h"
#include "fileio/bin_file.h"
#include "form/kelvara_view.h"

namespace {

// Writes all of `size` bytes, resuming after short writes and interrupts. False with errno set on a
// failure.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Reads up to `size` bytes, stopping early only at the end of the file. The count read, or -1 with
// errno set on a failure.
ssize_t ReadUpTo(int fd, uint8_t* data, size_t size) {
  size_t total = 0;
  while (total < size) {
    const ssize_t got = ::read(fd, data + total, size - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

std::string SystemErrorText() {
  std::string text;
  GetLastErrorText(text);
  return text;
}

// Compresses the collected text as one block and writes its stream.
bool WriteBlock(CKelvaraView& view, CEBinFile& file) {
  const int32_t result = kelvara::CompressBuffer(view.m_compBuffer.data(), kelvara::BLOCK_SIZE, view.m_nCompCount,
                                                 view.m_rawBuffer.data(), static_cast<uint32_t>(view.m_nRawCount));
  if (result != 0) {
    view.PostError("CompressBuffer failed with code " + std::to_string(result));
    return false;
  }
  if (!WriteAll(file.GetHandle(), view.m_compBuffer.data(), static_cast<size_t>(view.m_nCompCount))) {
    view.PostError("*E* Write error " + SystemErrorText());
    return false;
  }
  return true;
}

}  // namespace

bool CKelvaraView::PutBuffer(const uint8_t* data, int32_t count, CEBinFile& file) {
  std::memcpy(m_rawBuffer.data() + m_nRawCount, data, static_cast<size_t>(count));
  m_nRawCount += count;
  if (m_nRawCount < kelvara::BLOCK_SIZE) return true;
  if (!WriteBlock(*this, file)) return false;
  m_nRawCount = 0;
  m_nCompCount = 0;
  return true;
}

bool CKelvaraView::FlushBuffer(CEBinFile& file) {
  if (m_nRawCount == 0) return true;
  if (!WriteBlock(*this, file)) return false;
  m_nRawCount = 0;
  return true;
}

bool CKelvaraView::OpenBuffer(CEBinFile& file) {
  struct stat info;
  if (::fstat(file.GetHandle(), &info) != 0) {
    // The size query shares the wording of a failed write.
    PostError("*E* Write error " + SystemErrorText());
    return false;
  }
  m_nFileSize = info.st_size;
  m_nFileRead = 0;
  m_nRawCount = 0;
  m_nCompCount = 0;
  m_nRawPos = 0;
  m_nCompPos = 0;
  return true;
}

bool CKelvaraView::GetBuffer(std::string& line, CEBinFile& file) {
  using kelvara::BLOCK_SIZE;
  line.clear();

  // Keep at least one whole stream in memory: no stream is longer than BLOCK_SIZE bytes.
  const int32_t pending = m_nCompCount - m_nCompPos;
  const int64_t left = m_nFileSize - m_nFileRead;
  if (pending < BLOCK_SIZE && left != 0) {
    const auto wanted = static_cast<size_t>(std::min<int64_t>(left, BLOCK_SIZE));
    std::memmove(m_compBuffer.data(), m_compBuffer.data() + m_nCompPos, static_cast<size_t>(pending));
    const ssize_t got = ReadUpTo(file.GetHandle(), m_compBuffer.data() + pending, wanted);
    if (got < 0) {
      PostError("*E* Read error " + SystemErrorText());
      return false;
    }
    m_nFileRead += got;
    // A file that shrank since its size was taken ends where its data ends.
    if (static_cast<size_t>(got) < wanted) m_nFileSize = m_nFileRead;
    m_nCompCount = pending + static_cast<int32_t>(got);
    m_nCompPos = 0;
  }

  // Decode the next stream while less than a block of text is waiting.
  if (m_nCompPos < m_nCompCount && m_nRawCount - m_nRawPos < BLOCK_SIZE) {
    const int32_t undelivered = m_nRawCount - m_nRawPos;
    std::memmove(m_rawBuffer.data(), m_rawBuffer.data() + m_nRawPos, static_cast<size_t>(undelivered));
    m_nRawCount = undelivered;
    m_nRawPos = 0;
    int32_t decoded = 0;
    uint32_t used = 0;
    const int32_t result = kelvara::DecompressBuffer(
        m_rawBuffer.data() + m_nRawCount, kelvara::DECODE_WINDOW, decoded, m_compBuffer.data() + m_nCompPos,
        static_cast<uint32_t>(m_nCompCount - m_nCompPos), used, /*acceptLeadingZero=*/true);
    if (result != 0) {
      PostError("DecompressBuffer failed with code " + std::to_string(result));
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
