// The file layer on POSIX: descriptors, with Windows-like sharing rules realised by advisory locks
// (flock), so they hold between handles and between processes that go through this layer.
#include "os/file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>

#include "os/cancellable_read.h"

namespace kelvara::os {

namespace {

int Descriptor(FileHandle file) { return static_cast<int>(file.Native()); }

// Closes `fd` without disturbing errno, which the caller is about to report.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// Sets errno to `error` and returns it: for the failures the layer tells itself.
ErrorCode Fail(ErrorCode error) {
  errno = error;
  return error;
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

// Opens `path` for writing through any link, creating a missing file, and empties a regular file only
// once this opener holds it alone: a file that another writer holds is left as it was. With
// `regularOnly` anything but a regular file is refused as existing, and O_NONBLOCK keeps the open from
// waiting for the reader of a FIFO.
ErrorCode OpenWriter(const std::string& path, bool regularOnly, FileHandle& file) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return errno == ENXIO && regularOnly ? Fail(EEXIST) : errno;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    CloseKeepingErrno(fd);
    return errno;
  }
  if (S_ISREG(info.st_mode)) {
    // Only a file is locked: two runs may well write to /dev/null or a terminal at once.
    if (!TakeLock(fd, LOCK_EX)) {
      close(fd);
      return Fail(SharingViolation());
    }
    if (ftruncate(fd, 0) != 0) {
      CloseKeepingErrno(fd);
      return errno;
    }
    if (regularOnly) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else if (regularOnly) {
    close(fd);
    return Fail(EEXIST);
  }
  file = FileHandle(fd);
  return 0;
}

// Where the character of `name` that starts at `at` ends. Names are UTF-8: a character is a lead byte
// and the continuation bytes (10xxxxxx) after it.
size_t NextCharacter(std::string_view name, size_t at) {
  ++at;
  while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// Whether `name` matches `pattern`, in which * stands for any run of characters and ? for any one
// character (of however many bytes). Every other character stands for itself, [ and \ included, as in
// a directory search: fnmatch would read brackets as a class and a backslash as an escape, both legal
// in file names.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;  // the last * seen, to let it take one more character
  size_t starTaken = 0;                  // where the name stood when that * was met, plus what it took
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextCharacter(name, n);
    } else if (p < pattern.size() && pattern[p] != '*' && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starTaken = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = starTaken = NextCharacter(name, starTaken);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Whether any entry of `directory` matches `pattern`. Like a directory search, "." and ".." are
// entries too, so "dir/*" exists even for an empty folder.
bool AnyEntryMatches(const std::string& directory, const std::string& pattern) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (WildcardMatch(pattern, entry->d_name)) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

ErrorCode OpenForReading(const std::string& path, ReadSharing sharing, FileHandle& file) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Windows refuses to open a folder as a file; open(2) would not, and no byte could be read from it.
  struct stat info;
  if (fstat(fd, &info) != 0) {
    CloseKeepingErrno(fd);
    return errno;
  }
  if (S_ISDIR(info.st_mode)) {
    close(fd);
    return Fail(EISDIR);
  }
  // Readers share with readers: a shared lock conflicts only with a writer's exclusive one.
  if (sharing == ReadSharing::kReadersOnly && !TakeLock(fd, LOCK_SH)) {
    close(fd);
    return Fail(SharingViolation());
  }
  file = FileHandle(fd);
  return 0;
}

ErrorCode CreateNew(const std::string& path, FileHandle& file) {
  struct stat entry {};
  std::string target = path;
  if (lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    // A link is written through, to its target, never deleted in its place.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      if (errno != ENOENT) return errno;
      return OpenWriter(path, /*regularOnly=*/true, file);  // a dangling link: its target is made
    }
    target = resolved;
  }
  if (stat(target.c_str(), &entry) == 0) {
    // A folder is named as what it is; a device or a pipe "exists" already and stays as it is.
    if (S_ISDIR(entry.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(entry.st_mode)) return Fail(EEXIST);
    // The old file goes only once it is known that this run may write it and that nobody holds it;
    // otherwise it stays as it was, and the open's own error says why.
    const int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return errno;
    if (!TakeLock(probe, LOCK_EX)) {
      close(probe);
      return Fail(SharingViolation());
    }
    // Made anew rather than emptied: another name of the old file (a hard link) keeps its bytes. A
    // failed delete shows in the create below.
    unlink(target.c_str());
    close(probe);
  }
  return CreateExclusive(target, file);
}

ErrorCode OpenForWriting(const std::string& path, FileHandle& file) {
  return OpenWriter(path, /*regularOnly=*/false, file);
}

ErrorCode RemoveFile(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return errno;
  struct stat info;
  if (stat(resolved, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (!S_ISREG(info.st_mode)) return Fail(EINVAL);
  return unlink(resolved) == 0 ? 0 : errno;
}

ErrorCode DiscardOutput(const std::string& path, bool& emptied) {
  emptied = false;
  struct stat entry;
  if (lstat(path.c_str(), &entry) != 0) return errno;
  if (!S_ISLNK(entry.st_mode)) return RemoveFile(path);
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info;
  ErrorCode error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else if (ftruncate(fd, 0) != 0) {
    error = errno;
  }
  close(fd);
  emptied = error == 0;
  return error == 0 ? 0 : Fail(error);
}

ErrorCode CreateExclusive(const std::string& path, FileHandle& file) {
  // O_EXCL also refuses a link, even a dangling one: nothing is ever written through it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  // Nobody else could open it on Windows: the exclusive lock keeps readers and writers that go through
  // this layer out until the handle is closed.
  if (!TakeLock(fd, LOCK_EX)) {
    close(fd);
    return Fail(SharingViolation());
  }
  file = FileHandle(fd);
  return 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

size_t RaiseOpenFileLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 256;  // the smallest limit systems ship with
  if (limit.rlim_cur != limit.rlim_max) {
    struct rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return size_t{1} << 20;
  return static_cast<size_t>(limit.rlim_cur);
}

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

ReadResult Read(FileHandle file, void* data, size_t size) {
  ssize_t got = 0;
  int error = 0;
  {
    const CancellableRead cancellable;
    got = read(Descriptor(file), data, size);
    if (got < 0) error = errno;
  }
  if (got >= 0) return {static_cast<size_t>(got), 0, false};
  if (error == EINTR) return {0, 0, true};
  return {0, error, false};
}

ErrorCode WriteAll(FileHandle file, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(Descriptor(file), bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return Fail(EIO);  // not expected of a file; stop rather than spin
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

ErrorCode Close(FileHandle& file) {
  if (!file.IsValid()) return 0;
  // Not retried on EINTR: Linux releases the descriptor even then.
  const int result = close(Descriptor(file));
  file = FileHandle();
  return result == 0 ? 0 : errno;
}

ErrorCode Size(FileHandle file, uint64_t& size) {
  struct stat info;
  if (fstat(Descriptor(file), &info) != 0) return errno;
  size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  return 0;
}

bool HasSize(FileHandle file) {
  struct stat info;
  return fstat(Descriptor(file), &info) == 0 && S_ISREG(info.st_mode);
}

ErrorCode Identify(const std::string& path, FileId& id) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  id = FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return 0;
}

ErrorCode Identify(FileHandle file, FileId& id) {
  struct stat info;
  if (fstat(Descriptor(file), &info) != 0) return errno;
  id = FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return 0;
}

bool FindAny(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return true;

  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.find_first_of("*?") == std::string::npos) return false;
  // Only the last component is searched, as with a directory search: wildcards in a folder part fail.
  std::string directory = ".";
  if (slash == 0)
    directory = "/";
  else if (slash != std::string::npos)
    directory = path.substr(0, slash);
  return AnyEntryMatches(directory, name);
}

ErrorCode LastError() { return errno; }

std::string ErrorText(ErrorCode error) {
  // strerrordesc_np tells a known number from an unknown one (strerror would invent "Unknown error N");
  // the text itself comes from strerror_r so that it follows the user's language when a locale is set.
  if (error == 0 || strerrordesc_np(error) == nullptr) return kUnknownErrorText;
  char buffer[256];
  const char* text = strerror_r(error, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return kUnknownErrorText;
  return text;
}

ErrorCode SharingViolation() { return EBUSY; }
ErrorCode BadHandle() { return EBADF; }
ErrorCode AlreadyExists() { return EEXIST; }

}  // namespace kelvara::os
