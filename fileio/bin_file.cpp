// CEFileObject and CEBinFile: system file handles opened under Windows' sharing rules.
#include "fileio/bin_file.h"

#include "fileio/error_text.h"
#include "fileio/path_exists.h"
#include "fileio/run_control.h"
#include "fileio/standard_streams.h"
#include "os/console.h"

namespace {

namespace os = kelvara::os;

constexpr const char* kReadAlreadyOpen = "CEBinFile::sglReadOpen - request to open an file already opened.";
constexpr const char* kWriteAlreadyOpen =
    "CEBinFile::sglWriteOpenNew - request to open an file already opened.";

}  // namespace

// The null check comes first because a std::string must not be built from a null pointer.
CEFileObject::CEFileObject(const char* path) : m_strPath(path == nullptr ? "" : path) {}
CEFileObject::CEFileObject(std::string path) : m_strPath(std::move(path)) {}
CEFileObject::~CEFileObject() = default;

bool CEFileObject::Exists() const { return kelvara::PathExists(m_strPath); }

CEBinFile::CEBinFile(const char* path) : CEFileObject(path) {}
CEBinFile::CEBinFile(std::string path) : CEFileObject(std::move(path)) {}

// A destructor cannot return the error of a failed close, so a writer that needs it calls Close()
// beforehand.
CEBinFile::~CEBinFile() { os::Close(m_hFile); }

int CEBinFile::Close() { return os::Close(m_hFile); }

bool CEBinFile::sglReadOpen(std::string& errorText) {
  // One object holds one handle at a time: opening over it would lose the only copy the destructor
  // can close. The file already open stays open.
  if (m_hFile != kInvalidHandle) {
    errorText = kReadAlreadyOpen;
    return false;
  }
  const os::ErrorCode error = kelvara::IsStandardStream(m_strPath)
                                  ? os::OpenStandardStream(os::StandardStream::kInput, m_hFile)
                                  : os::OpenForReading(m_strPath, os::ReadSharing::kReadersOnly, m_hFile);
  if (error != 0) {
    // OpenErrorText, unlike ErrorText, gives a sharing violation the Windows wording.
    errorText = kelvara::OpenErrorText(error);
    return false;
  }
  return true;
}

bool CEBinFile::sglWriteOpenNew(std::string& errorText) {
  if (m_hFile != kInvalidHandle) {
    errorText = kWriteAlreadyOpen;
    return false;
  }
  // Standard output returns early, so it reaches neither CreateNew, which replaces what is under
  // the path, nor NoteOutputOpened.
  if (kelvara::IsStandardStream(m_strPath)) {
    if (const os::ErrorCode error = os::OpenStandardStream(os::StandardStream::kOutput, m_hFile)) {
      errorText = kelvara::OpenErrorText(error);
      return false;
    }
    return true;
  }
  if (const os::ErrorCode error = os::CreateNew(m_strPath, m_hFile)) {
    errorText = kelvara::OpenErrorText(error);
    return false;
  }
  // Reached only after CreateNew succeeded, so a failed open is never noted.
  kelvara::NoteOutputOpened(m_strPath, m_hFile);
  return true;
}

// Call this straight after the failure, since a later system call on the thread may replace the
// code.
void GetLastErrorText(std::string& text) { text = kelvara::ErrorText(os::LastError()); }
