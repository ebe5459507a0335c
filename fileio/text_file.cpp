// DosObjC and TextFileC: a path with an existence test, and a DOS text-mode stream with its own reader.
#include "fileio/text_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "fileio/block_read_ahead.h"
#include "fileio/error_text.h"
#include "fileio/input_source.h"
#include "fileio/line_break_scan.h"
#include "fileio/path_exists.h"
#include "fileio/run_control.h"
#include "fileio/standard_streams.h"
#include "os/console.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr int kEndOfData = -1;
constexpr int kReadFailed = -2;

// Control characters recorded per scan: the stretch of block that one ScanAhead covers.
constexpr size_t kScanWindow = 4096;
// Offsets of the block are kept as 32-bit numbers.
constexpr size_t kMaxBlockSize = size_t{1} << 30;

}  // namespace

DosObjC::DosObjC(const char* path) : m_strPath(path == nullptr ? "" : path) {}
DosObjC::DosObjC(std::string path) : m_strPath(std::move(path)) {}
DosObjC::~DosObjC() = default;

bool DosObjC::Exists() const { return kelvara::PathExists(m_strPath); }

TextFileC::TextFileC(const char* path, size_t blockSize)
    : DosObjC(path), m_nBlockSize(std::clamp<size_t>(blockSize, 1, kMaxBlockSize)) {}
TextFileC::TextFileC(std::string path, size_t blockSize)
    : DosObjC(std::move(path)), m_nBlockSize(std::clamp<size_t>(blockSize, 1, kMaxBlockSize)) {}

TextFileC::~TextFileC() { Close(); }

bool TextFileC::OpenRead() {
  Close();
  m_nOpenError = 0;
  kelvara::os::FileHandle file;
  const bool standard = kelvara::IsStandardStream(m_strPath);
  m_nOpenError = standard ? kelvara::os::OpenStandardStream(kelvara::os::StandardStream::kInput, file)
                          : kelvara::os::OpenForReading(m_strPath, kelvara::os::ReadSharing::kAny, file);
  if (m_nOpenError != 0) return false;
  uint64_t size = 0;
  // Standard input may be a file read from the middle: it is read to its end, as a pipe is.
  if (!standard) m_nOpenError = kelvara::os::Size(file, size);
  if (m_nOpenError != 0) {
    kelvara::os::Close(file);
    return false;
  }
  if (!m_block) {
    // Not zeroed: each read clears what the scan and the parsers may load past its data (Fill). A merge
    // of a thousand inputs would otherwise clear and touch every block of them before its first line.
    m_block = std::make_unique_for_overwrite<char[]>(m_nBlockSize + kelvara::kLineBreakScanPadding);
    // Room for what a read ahead records of a block; a scan of the reader's own fills one window.
    m_controls =
        std::make_unique_for_overwrite<uint32_t[]>(kelvara::BlockReadAhead::ControlCapacity(kScanWindow));
  }
  m_hFile = file;
  m_bReading = true;
  m_nFileSize = size;
  m_bSizeKnown = !standard && kelvara::os::HasSize(file);
  return true;
}

bool TextFileC::OpenWrite() {
  Close();
  m_nOpenError = 0;
  kelvara::os::FileHandle file;
  const bool standard = kelvara::IsStandardStream(m_strPath);
  m_nOpenError = standard ? kelvara::os::OpenStandardStream(kelvara::os::StandardStream::kOutput, file)
                          : kelvara::os::OpenForWriting(m_strPath, file);
  if (m_nOpenError != 0) return false;
  m_writer = std::make_unique<kelvara::TextWriter>(file);
  if (!standard) kelvara::NoteOutputOpened(m_strPath, file);
  return true;
}

void TextFileC::Close() {
  if (m_writer) {
    m_writer->Close();  // errors are Commit()'s business
    m_writer.reset();
  }
  m_blockAhead.reset();  // before the file closes under its read
  m_source.reset();
  m_bHeadRead = false;
  m_head.clear();
  m_nHeadPos = 0;
  m_headEnd = {1, 0, false};
  m_bDecoded = false;
  kelvara::os::Close(m_hFile);
  m_bReading = false;
  m_bEof = false;
  m_bSourceDone = false;
  m_nReadError = 0;
  m_nFileSize = 0;
  m_bSizeKnown = false;
  m_nBlockStart = 0;
  m_nPos = 0;
  m_nEnd = 0;
  DropControls();
  m_nScanned = 0;
}

bool TextFileC::IsOpen() const { return m_hFile.IsValid() || m_writer != nullptr; }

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

void TextFileC::GetErrorText(std::string& text) const { text = kelvara::OpenErrorText(m_nOpenError); }

std::string TextFileC::ReadErrorText() const {
  if (m_nReadError == kelvara::kDamagedInputError && m_bDecoded)
    return m_strPath + ": " + m_source->FailureText();
  return kelvara::ErrorText(m_nReadError);
}

uint64_t TextFileC::BytesConsumed() const {
  if (m_writer) return m_writer->BytesWritten();
  // Of a coded input, the share of the file read: the size is the file's.
  if (m_source) return m_source->FileBytesRead();
  return m_nBlockStart + m_nPos;
}

bool TextFileC::ReadLineSlow(std::string& line) {
  if (!IsOpen()) return false;
  if (line.capacity() < kLineCapacity) {
    // Written once rather than reserved: a parser loads past the line's end (LineView::kReadAhead).
    line.resize(kLineCapacity);
    line.clear();
  }
  if (m_bEof || !m_bReading) {
    line.clear();
    return true;
  }
  if (m_nControlNext == m_nControlCount) ScanAhead();
  if (TakeTypicalLine(line)) return true;
  return ReadLineChars(line);
}

bool TextFileC::TakeTypicalLine(std::string& line) {
  if (m_nControlNext == m_nControlCount) return false;
  const char* const block = m_block.get();
  const size_t stop = m_controls[m_nControlNext];
  const size_t length = TypicalLength(block, m_nPos, stop);
  if (length >= kMaxReadChars) return false;
  line.resize(length + 1);
  kelvara::CopyShort(line.data(), block + m_nPos, length);
  line[length] = '\n';
  m_nPos = stop + 1;
  ++m_nControlNext;
  return true;
}

void TextFileC::ScanAhead() {
  const size_t start = std::max(m_nScanned, m_nPos);
  const size_t end = std::min(start + kScanWindow, m_nEnd);
  m_nControlNext = 0;
  m_nControlCount =
      static_cast<uint32_t>(kelvara::ScanLineBreaks(m_block.get(), start, end, m_nEnd, m_controls.get()));
  m_nScanned = end;
}

// Everything the typical path leaves: lines across a block end, lone CRs, NULs and other control
// characters, 0x1A, over-long lines and the end of the file, one character at a time as the
// C runtime's text mode would hand them to a line read.
bool TextFileC::ReadLineChars(std::string& line) {
  char text[kMaxReadChars];
  size_t count = 0;
  while (count < kMaxReadChars) {
    const int c = NextChar();
    if (c == kReadFailed) {
      // Like a failed line read of the C library: whatever came before the error is not handed over.
      m_bEof = true;
      DropControls();
      line.clear();
      return true;
    }
    if (c == kEndOfData) {
      m_bEof = true;
      DropControls();
      break;
    }
    text[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // The caller sees the read as a C string: it ends at the first NUL.
  const void* nul = std::memchr(text, '\0', count);
  line.assign(text, nul == nullptr ? count : static_cast<size_t>(static_cast<const char*>(nul) - text));
  // Keep the recorded control characters in step with what this read consumed.
  while (m_nControlNext < m_nControlCount && m_controls[m_nControlNext] < m_nPos) ++m_nControlNext;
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
  DropControls();
  m_nScanned = 0;
  for (;;) {
    const kelvara::os::ReadResult got = ReadBlock();
    if (got.bytes > 0) {
      m_nEnd = got.bytes;
      // What the scan and the parsers load past the data is defined: zero, not what the block held.
      std::memset(m_block.get() + m_nEnd, 0, kelvara::kLineBreakScanPadding);
      return true;
    }
    // A signal that asked for a stop ends the input here, with no read error: the operation then sees
    // the stop. Any other interruption is retried.
    if (got.interrupted && (m_pStop == nullptr || !m_pStop->Requested())) continue;
    m_nReadError = got.error;
    // A file that grew is read to its end; one that ends before its size at the open was cut under
    // the run. (m_nBlockStart is now the count of bytes read.)
    if (got.bytes == 0 && got.error == 0 && !got.interrupted && m_bSizeKnown && m_nBlockStart < m_nFileSize) {
      m_nReadError = kelvara::kFileShrankError;
    }
    m_bSourceDone = true;
    return false;
  }
}

kelvara::os::ReadResult TextFileC::ReadBlock() {
  if (!m_blockAhead) {
    // The file's own bytes from here on, once a decoder has seen its head and left it alone, and the
    // head is handed over.
    const bool plain =
        !m_source && (m_bHeadRead ? !HeadPending() : kelvara::CurrentInputDecoder() == nullptr);
    if (!m_bReadAhead || !m_bSizeKnown || !plain) return ReadSource(m_block.get(), m_nBlockSize);
    m_blockAhead = std::make_unique<kelvara::BlockReadAhead>(m_hFile, m_nBlockSize, kScanWindow);
  }
  kelvara::BlockReadAhead::Storage storage{std::move(m_block), std::move(m_controls)};
  const kelvara::BlockReadAhead::Filled filled = m_blockAhead->Take(storage);
  m_block = std::move(storage.block);
  m_controls = std::move(storage.controls);
  if (filled.got.bytes != 0) {
    m_nControlCount = filled.controlCount;
    m_nScanned = filled.scanned;
  }
  return filled.got;
}

kelvara::os::ReadResult TextFileC::ReadFile(char* data, size_t size) {
  // A stop that lands just before a read of a pipe breaks nothing off, and the read would wait for
  // data that may never come: it is looked for first. (A stop made while the run was busy elsewhere
  // has broken off no read either: os::CancelReads reaches only the reads under way.)
  if (!m_bSizeKnown && m_pStop != nullptr &&
      (m_pStop->Requested() || (!kelvara::os::AwaitInput(m_hFile) && m_pStop->Requested()))) {
    return {0, 0, true};
  }
  return kelvara::os::Read(m_hFile, data, size);
}

// The head grows in m_head, read with the reader's own rules for a stop.
class TextFileC::HeadReader final : public kelvara::InputHead {
 public:
  explicit HeadReader(TextFileC& file) : file_(file) {}

  std::string_view Bytes() const override { return file_.m_head; }
  bool AtEnd() const override {
    const kelvara::os::ReadResult end = file_.m_headEnd;
    return end.bytes == 0 && end.error == 0 && !end.interrupted;
  }
  bool ReadMore(size_t limit) override {
    std::string& head = file_.m_head;
    const size_t have = head.size();
    if (file_.m_headEnd.bytes == 0 || limit <= have) return false;
    head.resize(limit);
    for (;;) {
      const kelvara::os::ReadResult got = file_.ReadFile(head.data() + have, limit - have);
      // As in Fill: only a stop ends the head at an interruption.
      if (got.interrupted && (file_.m_pStop == nullptr || !file_.m_pStop->Requested())) continue;
      head.resize(have + got.bytes);
      if (got.bytes != 0) return true;
      file_.m_headEnd = got;
      return false;
    }
  }

 private:
  TextFileC& file_;
};

kelvara::os::ReadResult TextFileC::ReadSource(char* data, size_t size) {
  if (m_source) return m_source->Read(data, size);
  if (!m_bHeadRead) {
    m_bHeadRead = true;
    if (const kelvara::InputDecoder decoder = kelvara::CurrentInputDecoder()) {
      HeadReader head(*this);
      m_source = decoder(m_hFile, head, m_pStop);
      if (m_source) {
        // The decoder took the head over. The decoded text has a length of its own, and the decoder
        // knows where the file may end.
        std::string().swap(m_head);
        m_headEnd = {1, 0, false};
        m_bDecoded = true;
        m_bSizeKnown = false;
        return m_source->Read(data, size);
      }
    }
  }
  // A text: its head first, then what its reads met, then the rest of the file.
  if (m_nHeadPos != m_head.size()) {
    const size_t count = std::min(size, m_head.size() - m_nHeadPos);
    std::memcpy(data, m_head.data() + m_nHeadPos, count);
    m_nHeadPos += count;
    if (m_nHeadPos == m_head.size()) {
      // Its room goes: an input holds a block of its own, and a union may hold many inputs.
      std::string().swap(m_head);
      m_nHeadPos = 0;
    }
    return {count, 0, false};
  }
  if (m_headEnd.bytes == 0) return std::exchange(m_headEnd, kelvara::os::ReadResult{1, 0, false});
  return ReadFile(data, size);
}
