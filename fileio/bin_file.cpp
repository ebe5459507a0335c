// CEFileObject and CEBinFile: raw file descriptors opened under Windows-like sharing rules.
#include "fileio/bin_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/error_text.h"
#include "fileio/path_exists.h"
#include "fileio/run_control.h"

namespace {

constexpr const char* kReadAlreadyOpen = "CEBinFile::sglReadOpen - request to open an file already opened.";
constexpr const char* kWriteAlreadyOpen = "CEBinFile::sglWriteOpenNew - request to open an file already opened.";

// Closes `fd` without disturbing errno, which the caller is about to report.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// Takes the advisory lock that stands for a Windows share mode. False only when another holder's
// lock conflicts; a file system without flock support opens unshared rather than not at all.
bool TakeLock(int fd, int operation) {
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
  return true;
}

// Whether someone holds the file under `path` open through this class. Windows cannot delete an
// open file; unlinking it here would pull it from under its holder, so the create must fail instead.
// The path itself is tested, not a link's target: deleting a link leaves its target alone.
bool HeldByAnother(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;  // cannot tell; the unlink and create will speak for themselves
  const bool held = !TakeLock(fd, LOCK_EX);
  close(fd);
  return held;
}

}  // namespace

CEFileObject::CEFileObject(const char* path) : m_strPath(path == nullptr ? "" : path) {}
CEFileObject::CEFileObject(std::string path) : m_strPath(std::move(path)) {}
CEFileObject::~CEFileObject() = default;

bool CEFileObject::Exists() const { return kelvara::PathExists(m_strPath); }

CEBinFile::CEBinFile(const char* path) : CEFileObject(path) {}
CEBinFile::CEBinFile(std::string path) : CEFileObject(std::move(path)) {}

CEBinFile::~CEBinFile() {
  if (m_hFile != kInvalidHandle) close(m_hFile);
  m_hFile = kInvalidHandle;
}

int CEBinFile::Close() {
  if (m_hFile == kInvalidHandle) return 0;
  // Not retried on EINTR: the descriptor is gone whatever close reports.
  const int result = close(m_hFile);
  m_hFile = kInvalidHandle;
  return result == 0 ? 0 : errno;
}

bool CEBinFile::sglReadOpen(std::string& errorText) {
  if (m_hFile != kInvalidHandle) {
    errorText = kReadAlreadyOpen;
    return false;
  }
  const int fd = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    GetLastErrorText(errorText);
    return false;
  }
  // Windows refuses to open a folder as a file; open(2) would not.
  struct stat info;
  const bool statFailed = fstat(fd, &info) != 0;
  if (statFailed || S_ISDIR(info.st_mode)) {
    if (!statFailed) errno = EISDIR;
    CloseKeepingErrno(fd);
    GetLastErrorText(errorText);
    return false;
  }
  // Readers share with readers: a shared lock conflicts only with a writer's exclusive one.
  if (!TakeLock(fd, LOCK_SH)) {
    close(fd);
    errno = EBUSY;
    errorText = kelvara::kSharingViolationText;
    return false;
  }
  m_hFile = fd;
  return true;
}

bool CEBinFile::sglWriteOpenNew(std::string& errorText) {
  if (m_hFile != kInvalidHandle) {
    errorText = kWriteAlreadyOpen;
    return false;
  }
  if (Exists()) {
    if (HeldByAnother(m_strPath)) {
      errno = EBUSY;
      errorText = kelvara::kSharingViolationText;
      return false;
    }
    // Only a file or a link is deleted; a device, pipe or folder under the name stays, and the
    // exclusive create below then fails with "File exists". A folder is named as what it is.
    struct stat entry {};
    if (lstat(m_strPath.c_str(), &entry) == 0) {
      if (S_ISDIR(entry.st_mode)) {
        errno = EISDIR;
        GetLastErrorText(errorText);
        return false;
      }
      // A failed delete shows in the create below.
      if (S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode)) unlink(m_strPath.c_str());
    }
  }
  const int fd = open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    GetLastErrorText(errorText);
    return false;
  }
  // Nobody else could open it on Windows: the exclusive lock keeps readers and writers of this
  // class out until the handle is closed.
  if (!TakeLock(fd, LOCK_EX)) {
    close(fd);
    errno = EBUSY;
    errorText = kelvara::kSharingViolationText;
    return false;
  }
  m_hFile = fd;
  kelvara::NoteOutputOpened(m_strPath);
  return true;
}

void GetLastErrorText(std::string& text) { text = kelvara::ErrorText(errno); }
