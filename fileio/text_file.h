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
#include <memory>
#include <string>

#include "fileio/text_writer.h"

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

  // Closes any open stream, then opens the path for reading. A directory fails (EISDIR).
  bool OpenRead();
  // Closes any open stream, then creates or empties the file and opens it for writing.
  bool OpenWrite();
  // Closes the stream if one is open; harmless when closed. Write errors are not reported here: use
  // Commit() for an output whose success matters.
  void Close();
  bool IsOpen() const;

  // Reads the next line into `line` (reusing its storage). False only when no stream is open; at the
  // end of data, or after a read error, the line is empty. See ReadError().
  bool ReadLine(std::string& line);
  // The writer of a stream opened for writing; null otherwise.
  kelvara::TextWriter* GetFile();
  // The system's text for the error that made the last open fail.
  void GetErrorText(std::string& text) const;

  // Error number of a failed read (0 when none): a read error ends the data like the end of the file,
  // and this tells the two apart.
  int ReadError() const { return m_nReadError; }
  // Bytes of the file consumed so far, and the file's size when it was opened for reading.
  uint64_t BytesConsumed() const;
  uint64_t FileSize() const { return m_nFileSize; }
  // Flushes and closes a stream opened for writing: 0, or the error number of the first failed write,
  // flush or close. Closes a read stream and returns 0.
  int Commit();

 private:
  bool Fill();           // reads the next block; false at the end of the file or on an error
  int NextChar();        // the next character after CR LF conversion, or kEndOfData / kReadFailed
  bool ReadLineSlow(std::string& line);

  std::unique_ptr<kelvara::TextWriter> m_writer;
  int m_fd = -1;
  bool m_bReading = false;
  bool m_bEof = false;       // the stream has reported its end (or a 0x1A byte, or an error)
  bool m_bSourceDone = false;  // the file has nothing more to give: end, 0x1A or a failed read
  int m_nOpenError = 0;      // errno of the last failed open
  int m_nReadError = 0;
  uint64_t m_nFileSize = 0;
  uint64_t m_nBlockStart = 0;  // file offset of m_block[0]
  size_t m_nBlockSize;
  std::unique_ptr<char[]> m_block;
  size_t m_nPos = 0;  // next unread byte of m_block
  size_t m_nEnd = 0;  // end of the valid bytes of m_block
};
