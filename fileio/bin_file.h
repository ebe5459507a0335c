// Binary files through a raw file descriptor, with Windows-like sharing rules.
//
// sglReadOpen shares the file with other readers only; sglWriteOpenNew deletes what is under the path,
// creates the file exclusively and shares it with nobody. Sharing is realised with advisory locks
// (flock), so it holds between objects and between processes that use this class.
#pragma once

#include <string>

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
  static constexpr int kInvalidHandle = -1;

  explicit CEBinFile(const char* path);
  explicit CEBinFile(std::string path);
  ~CEBinFile() override;  // closes the handle if one is held
  CEBinFile(const CEBinFile&) = delete;
  CEBinFile& operator=(const CEBinFile&) = delete;

  // Opens the existing file for reading. On failure fills `errorText` and returns false.
  bool sglReadOpen(std::string& errorText);
  // Deletes the file under the path, then creates a new empty file for writing.
  bool sglWriteOpenNew(std::string& errorText);
  // Closes the handle. Returns 0, or the errno of a failed close: a file system may report a write
  // error only here, so a writer checks it. The handle is released either way.
  int Close();
  // The descriptor, or kInvalidHandle while no file is open.
  int GetHandle() const { return m_hFile; }

 private:
  int m_hFile = kInvalidHandle;
};

// Replaces `text` with the system's message for the calling thread's last error (errno).
void GetLastErrorText(std::string& text);
