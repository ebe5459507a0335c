// Text files read line by line and written as text, with the classic DOS text-mode conventions on
// every platform.
//
// Reading: CR LF and a lone LF end a line and are handed over as a single LF; a CR not followed by LF
// stays text; a 0x1A byte ends the file. A read takes at most 389 characters, stopping after the first
// LF; a NUL ends the text of that read. End of data is the first read that yields an empty line.
// Writing goes through the TextWriter that GetFile() returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fileio/short_copy.h"
#include "fileio/text_writer.h"

namespace kelvara {
class BlockReadAhead;
class InputSource;
struct LineView;
struct TypicalLineCursor;
class StopToken;
}  // namespace kelvara

// A path and an existence test.
class DosObjC {
 public:
  explicit DosObjC(const char* path);  // a null path is stored as an empty one
  explicit DosObjC(std::string path);
  virtual ~DosObjC();

  // False for an empty path; otherwise whether the file system finds an entry under the path (a
  // directory counts; wildcards in the last component match any entry).
  bool Exists() const;
  const std::string& GetPath() const { return m_strPath; }

 protected:
  std::string m_strPath;
};

// A text stream opened either for reading or for writing.
class TextFileC : public DosObjC {
 public:
  // Characters a single read hands over at most, its LF included.
  static constexpr size_t kMaxReadChars = 389;
  static constexpr size_t kDefaultBlockSize = size_t{256} << 10;

  // `blockSize` is the read block; tests use absurdly small ones to cross block boundaries.
  explicit TextFileC(const char* path, size_t blockSize = kDefaultBlockSize);
  explicit TextFileC(std::string path, size_t blockSize = kDefaultBlockSize);
  ~TextFileC() override;
  TextFileC(const TextFileC&) = delete;
  TextFileC& operator=(const TextFileC&) = delete;

  // Closes any open stream, then opens the path for reading. A directory fails (EISDIR on POSIX). With a
  // decoder installed (fileio/input_source.h), a coded file is read as its decoded text; "-" reads
  // standard input where that convention is on (fileio/standard_streams.h).
  bool OpenRead();
  // Closes any open stream, then creates or empties the file and opens it for writing; "-" writes
  // standard output where that convention is on.
  bool OpenWrite();
  // Closes the stream if one is open; harmless when closed. Write errors are not reported here: use
  // Commit() for an output whose success matters.
  void Close();
  bool IsOpen() const;

  // Reads the next line into `line` (reusing its storage). False only when no stream is open; at the
  // end of data, or after a read error, the line is empty. See ReadError().
  bool ReadLine(std::string& line);  // inline below: the typical line costs no call
  // Reads the next line like ReadLine, without copying a typical line: `line` then points into the
  // read block, otherwise into `spill`, and stays valid until the next read of this file. Inline in
  // fileio/line_view.h.
  bool ReadLineView(kelvara::LineView& line, std::string& spill);
  // Takes up to `maxLines` lines at once, as they lie in the read block, while they are lines that
  // ReadLine would hand over whole and that end in CR LF: their bytes are then those a TextWriter
  // makes of them. `count` tells how many; none when the next line is not such a line (read it with
  // ReadLine). Valid until the next read of this file. Inline in fileio/line_view.h.
  std::string_view ReadCrLfLines(size_t maxLines, size_t& count);
  // The typical lines ahead, for a loop that reads them itself with its state in registers: each line
  // the cursor gives is the one ReadLineView would hand over. Resume() takes the cursor's place back
  // before any other read. Inline in fileio/line_view.h.
  kelvara::TypicalLineCursor TypicalLines() const;
  void Resume(const kelvara::TypicalLineCursor& cursor);
  // The writer of a stream opened for writing; null otherwise.
  kelvara::TextWriter* GetFile();
  // The system's text for the error that made the last open fail.
  void GetErrorText(std::string& text) const;

  // A read that a signal interrupts ends the input, like its end, once `token` is requested; otherwise
  // (and without a token) it is made again.
  void StopOn(const kelvara::StopToken& token) { m_pStop = &token; }
  // A file on a disk is read and scanned a block ahead, on a thread of its own, while the caller works
  // through the block before (fileio/block_read_ahead.h). For a reader with much work per byte of its
  // own; a coded input has a read ahead of its own.
  void ReadAheadOnDisk() { m_bReadAhead = true; }

  // Error number of a failed read (0 when none): a read error ends the data like the end of the file,
  // and this tells the two apart. A file that ends before the size it had at the open gives
  // kelvara::kFileShrankError.
  int ReadError() const { return m_nReadError; }
  // The text of ReadError(): the system's, or for a damaged coded input what is wrong, with the path.
  std::string ReadErrorText() const;
  // Whether the input is read through a decoder (known after its first read).
  bool IsDecoded() const { return m_bDecoded; }
  // Bytes of the file consumed so far, and the file's size when it was opened for reading.
  uint64_t BytesConsumed() const;
  uint64_t FileSize() const { return m_nFileSize; }
  // Whether the stream opened for reading is a regular file on a disk, which can be opened and read
  // again; a pipe or a device is read once, to its end.
  bool HasSize() const { return m_bSizeKnown; }
  // Flushes and closes a stream opened for writing: 0, or the error number of the first failed write,
  // flush or close. Closes a read stream and returns 0.
  int Commit();

 private:
  // What a read leaves the caller's string able to hold, so that later lines never reallocate it.
  static constexpr size_t kLineCapacity = 400;

  class HeadReader;                     // the head as the decoder reads it
  bool Fill();                          // reads the next block; false at the end of the file or on an error
  kelvara::os::ReadResult ReadBlock();  // one read into m_block, with its line breaks when read ahead
  kelvara::os::ReadResult ReadSource(char* data, size_t size);  // the file's bytes, or decoded ones
  kelvara::os::ReadResult ReadFile(char* data, size_t size);    // the file's own bytes
  // Whether bytes of the head, or the end its reads met, are still to be handed over.
  bool HeadPending() const { return m_nHeadPos != m_head.size() || m_headEnd.bytes == 0; }
  int NextChar();  // the next character after CR LF conversion, or kEndOfData / kReadFailed
  bool ReadLineSlow(std::string& line);   // every line that the inline path does not take
  bool ReadLineChars(std::string& line);  // one character at a time
  void ScanAhead();                       // records the control characters of the next stretch of the block
  friend struct kelvara::TypicalLineCursor;
  // The typical-line rule, the one test behind every fast read (see TypicalLength below).
  static size_t TypicalLength(const char* block, size_t start, size_t stop);
  // The next line when it is typical, taken with `line` resized to fit; false if not.
  bool TakeTypicalLine(std::string& line);
  void DropControls() { m_nControlNext = m_nControlCount = 0; }

  std::unique_ptr<kelvara::TextWriter> m_writer;
  const kelvara::StopToken* m_pStop = nullptr;
  kelvara::os::FileHandle m_hFile;                        // open for reading
  std::unique_ptr<kelvara::InputSource> m_source;         // decoded bytes
  std::unique_ptr<kelvara::BlockReadAhead> m_blockAhead;  // the file's next block, read ahead
  bool m_bHeadRead = false;  // the first bytes were read and shown to the decoder
  // The head that the decoder left to the text, handed over from m_nHeadPos before anything else is
  // read; then m_headEnd, when its reads met the end of the file, an error or a stop (bytes 0).
  std::string m_head;
  size_t m_nHeadPos = 0;
  kelvara::os::ReadResult m_headEnd{1, 0, false};
  bool m_bDecoded = false;  // m_source decodes the file
  bool m_bReadAhead = false;
  bool m_bReading = false;
  bool m_bEof = false;         // the stream has reported its end (or a 0x1A byte, or an error)
  bool m_bSourceDone = false;  // the file has nothing more to give: end, 0x1A or a failed read
  int m_nOpenError = 0;        // system error of the last failed open
  int m_nReadError = 0;
  uint64_t m_nFileSize = 0;
  bool m_bSizeKnown = false;   // a regular file: its size at the open is what must be read
  uint64_t m_nBlockStart = 0;  // file offset of m_block[0]
  size_t m_nBlockSize;
  std::unique_ptr<char[]> m_block;
  size_t m_nPos = 0;  // next unread byte of m_block
  size_t m_nEnd = 0;  // end of the valid bytes of m_block

  // Offsets in m_block of the control characters (bytes < 0x20) from m_nPos up to m_nScanned, less
  // each CR that an LF follows, found ahead of the reads in one vector pass: a line read takes its
  // end from here instead of scanning, so that consecutive reads do not wait on one another. Empty
  // whenever the stream is not open for reading or has reported its end, so that the inline path
  // needs no other test.
  std::unique_ptr<uint32_t[]> m_controls;
  uint32_t m_nControlNext = 0;  // first entry at or after m_nPos
  uint32_t m_nControlCount = 0;
  size_t m_nScanned = 0;  // block offset up to which control characters are recorded
};

// The typical line lies in the block, holds no control character and ends in LF or CR LF within the
// limit (at most 388 characters and CR LF): from `start`, it ends at the next recorded control
// character `stop`, which must be an LF. Gives the length of its text less the line end, below
// kMaxReadChars for a typical line and kMaxReadChars or more for any other.
[[gnu::always_inline]] inline size_t TextFileC::TypicalLength(const char* block, size_t start, size_t stop) {
  if (block[stop] != '\n') [[unlikely]]
    return kMaxReadChars;
  size_t length = stop - start;
  // A CR right before the LF was not recorded: it belongs to the line end.
  if (length != 0 && block[stop - 1] == '\r') --length;
  return length;
}

// When the typical line also has the length of the previous line, as k lines mostly do, one copy hands
// it over.
[[gnu::always_inline]] inline bool TextFileC::ReadLine(std::string& line) {
  // Everything is loaded into locals and the state updated before the copy: stores through the
  // line's chars could alias any member and force reloads.
  const uint32_t next = m_nControlNext;
  if (next != m_nControlCount) [[likely]] {
    const char* const block = m_block.get();
    const size_t stop = m_controls[next];
    const size_t start = m_nPos;
    const size_t length = TypicalLength(block, start, stop);
    if (length < kMaxReadChars && line.size() == length + 1) [[likely]] {
      m_nControlNext = next + 1;
      m_nPos = stop + 1;
      char* const out = line.data();
      kelvara::CopyShort(out, block + start, length);
      out[length] = '\n';
      return true;
    }
  }
  return ReadLineSlow(line);
}
