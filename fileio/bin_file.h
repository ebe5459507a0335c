// Binary files through a system file handle, with Windows' sharing rules.
//
// sglReadOpen shares the file with other readers only; sglWriteOpenNew deletes what is under the path,
// creates the file exclusively and shares it with nobody (the file layer, os/file_system.h, realises
// the rules on each system).
#pragma once

#include <string>

#include "os/file_system.h"

// A path and an existence test (the same rule as DosObjC::Exists).
class CEFileObject {
 public:
  explicit CEFileObject(const char* path);  // a null path is stored as an empty one
  explicit CEFileObject(std::string path);
  virtual ~CEFileObject();

  bool Exists() const;
  const std::string& GetPath() const { return m_strPath; }

 protected:
  std::string m_strPath;
};

class CEBinFile : public CEFileObject {
 public:
  static constexpr kelvara::os::FileHandle kInvalidHandle{};

  explicit CEBinFile(const char* path);
  explicit CEBinFile(std::string path);
  ~CEBinFile() override;  // closes the handle if one is held
  CEBinFile(const CEBinFile&) = delete;
  CEBinFile& operator=(const CEBinFile&) = delete;

  // Opens the existing file for reading. On failure fills `errorText` and returns false. "-" reads
  // standard input where that convention is on (fileio/standard_streams.h).
  bool sglReadOpen(std::string& errorText);
  // Deletes the file under the path, then creates a new empty file for writing; "-" writes standard
  // output where that convention is on.
  bool sglWriteOpenNew(std::string& errorText);
  // Closes the handle. Returns 0, or the system error of a failed close: a file system may report a
  // write error only here, so a writer checks it. The handle is released either way.
  int Close();
  // The handle for the caller's reads, writes and size query (os/file_system.h), or kInvalidHandle
  // while no file is open.
  kelvara::os::FileHandle GetHandle() const { return m_hFile; }

 private:
  kelvara::os::FileHandle m_hFile = kInvalidHandle;
};

// Replaces `text` with the system's message for the calling thread's last error code.
void GetLastErrorText(std::string& text);
