// DosObjC and TextFileC: a path with an existence test, and a DOS text-mode stream with its own reader.
#include "fileio/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fileio/error_text.h"
#include "fileio/path_exists.h"

namespace {

// What a read leaves the caller's string able to hold, so that later lines never reallocate it.
constexpr size_t kLineCapacity = 400;
constexpr char kCtrlZ = 0x1A;
constexpr int kEndOfData = -1;
constexpr int kReadFailed = -2;

// Whether `size` bytes hold no control character (byte < 0x20). Eight bytes at a time: a word has a
// byte below 0x20 exactly when subtracting 0x20 from every byte borrows out of a byte whose top bit
// was clear.
bool IsPlainText(const char* text, size_t size) {
  constexpr uint64_t kSpaces = 0x2020202020202020ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  if (size < 8) {
    for (size_t i = 0; i < size; ++i) {
      if (static_cast<unsigned char>(text[i]) < 0x20) return false;
    }
    return true;
  }
  uint64_t word;
  for (size_t i = 0; i + 8 <= size; i += 8) {
    std::memcpy(&word, text + i, 8);
    if ((word - kSpaces) & ~word & kHighBits) return false;
  }
  std::memcpy(&word, text + size - 8, 8);  // the tail, overlapping what was already checked
  return ((word - kSpaces) & ~word & kHighBits) == 0;
}

}  // namespace

DosObjC::DosObjC(const char* path) : m_strPath(path == nullptr ? "" : path) {}
DosObjC::DosObjC(std::string path) : m_strPath(std::move(path)) {}
DosObjC::~DosObjC() = default;

bool DosObjC::Exists() const { return kelvara::PathExists(m_strPath); }

TextFileC::TextFileC(const char* path, size_t blockSize)
    : DosObjC(path), m_nBlockSize(std::max<size_t>(blockSize, 1)) {}
TextFileC::TextFileC(std::string path, size_t blockSize)
    : DosObjC(std::move(path)), m_nBlockSize(std::max<size_t>(blockSize, 1)) {}

TextFileC::~TextFileC() { Close(); }

bool TextFileC::OpenRead() {
  Close();
  m_nOpenError = 0;
  const int fd = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    m_nOpenError = errno;
    return false;
  }
  // A folder opens fine for reading here, but not on Windows, and no line could be read from it.
  struct stat info;
  if (fstat(fd, &info) != 0) {
    m_nOpenError = errno;
    close(fd);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    m_nOpenError = EISDIR;
    close(fd);
    return false;
  }
  if (!m_block) m_block = std::make_unique_for_overwrite<char[]>(m_nBlockSize);
  m_fd = fd;
  m_bReading = true;
  m_nFileSize = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  return true;
}

bool TextFileC::OpenWrite() {
  Close();
  m_nOpenError = 0;
  const int fd = open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    m_nOpenError = errno;
    return false;
  }
  m_writer = std::make_unique<kelvara::TextWriter>(fd);
  return true;
}

void TextFileC::Close() {
  if (m_writer) {
    m_writer->Close();  // errors are Commit()'s business
    m_writer.reset();
  }
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_bReading = false;
  m_bEof = false;
  m_bSourceDone = false;
  m_nReadError = 0;
  m_nFileSize = 0;
  m_nBlockStart = 0;
  m_nPos = 0;
  m_nEnd = 0;
}

bool TextFileC::IsOpen() const { return m_fd >= 0 || m_writer != nullptr; }

int TextFileC::Commit() {
  if (!m_writer) {
    Close();
    return 0;
  }
  const int error = m_writer->Close();
  m_writer.reset();
  return error;
}

kelvara::TextWriter* TextFileC::GetFile() { return m_writer.get(); }

void TextFileC::GetErrorText(std::string& text) const { text = kelvara::ErrorText(m_nOpenError); }

uint64_t TextFileC::BytesConsumed() const {
  if (m_writer) return m_writer->BytesWritten();
  return m_nBlockStart + m_nPos;
}

bool TextFileC::ReadLine(std::string& line) {
  if (!IsOpen()) return false;
  if (line.capacity() < kLineCapacity) line.reserve(kLineCapacity);
  if (m_bEof || !m_bReading) {
    line.clear();
    return true;
  }
  // The typical line lies in the block, holds no control character, ends in LF or CR LF and fits
  // the limit: one memchr, one check, one copy. The longest such line is 388 characters and CR LF.
  const char* const start = m_block.get() + m_nPos;
  const size_t window = std::min(m_nEnd - m_nPos, kMaxReadChars + 1);
  const char* const lf = static_cast<const char*>(std::memchr(start, '\n', window));
  if (lf != nullptr) {
    const size_t raw = static_cast<size_t>(lf - start);
    const size_t text = raw > 0 && lf[-1] == '\r' ? raw - 1 : raw;
    if (text < kMaxReadChars && IsPlainText(start, text)) {
      line.assign(start, text + 1);  // the byte after the text is the CR or the LF itself
      line[text] = '\n';
      m_nPos += raw + 1;
      return true;
    }
  }
  return ReadLineSlow(line);
}

// Everything the fast path leaves: lines across a block end, lone CRs, NULs and other control
// characters, 0x1A, over-long lines and the end of the file. One character at a time, as the
// C runtime's text mode would hand them to a line read.
bool TextFileC::ReadLineSlow(std::string& line) {
  char text[kMaxReadChars];
  size_t count = 0;
  while (count < kMaxReadChars) {
    const int c = NextChar();
    if (c == kReadFailed) {
      // Like a failed line read of the C library: whatever came before the error is not handed over.
      m_bEof = true;
      line.clear();
      return true;
    }
    if (c == kEndOfData) {
      m_bEof = true;
      break;
    }
    text[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // The caller sees the read as a C string: it ends at the first NUL.
  const void* nul = std::memchr(text, '\0', count);
  line.assign(text, nul == nullptr ? count : static_cast<size_t>(static_cast<const char*>(nul) - text));
  return true;
}

int TextFileC::NextChar() {
  if (m_nPos == m_nEnd && !Fill()) return m_nReadError != 0 ? kReadFailed : kEndOfData;
  const char c = m_block[m_nPos];
  if (c == kCtrlZ) {
    m_bSourceDone = true;  // left unconsumed: the file ends here for good
    return kEndOfData;
  }
  ++m_nPos;
  if (c != '\r') return static_cast<unsigned char>(c);
  // A CR is a line end only when an LF follows, possibly in the next block. At the end of the
  // file it stays a CR.
  if (m_nPos == m_nEnd && !Fill()) return m_nReadError != 0 ? kReadFailed : '\r';
  if (m_block[m_nPos] != '\n') return '\r';
  ++m_nPos;
  return '\n';
}

bool TextFileC::Fill() {
  if (m_bSourceDone) return false;
  m_nBlockStart += m_nEnd;
  m_nPos = 0;
  m_nEnd = 0;
  for (;;) {
    const ssize_t got = read(m_fd, m_block.get(), m_nBlockSize);
    if (got > 0) {
      m_nEnd = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) m_nReadError = errno;
    m_bSourceDone = true;
    return false;
  }
}
