// The operating system under the file classes: files, their identity, directory searches and error texts.
//
// One interface with a POSIX and a Win32 realisation (os/posix, os/win32), chosen at build time. Nothing
// above this layer includes a system header or holds a raw descriptor. Paths are UTF-8; the Win32 half
// converts them to UTF-16 at each call. Every failure is reported as the system's own error code
// (errno, or GetLastError()), which is also left as the calling thread's last error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvara::os {

// A system error code; 0 is success.
using ErrorCode = int;

// Text for an error code the system has no description for.
inline constexpr const char* kUnknownErrorText = "Unknown Win32 error.";

// The refusal of an output whose name Windows takes for a device (NUL, CON, AUX, COM1, "aux.txt"):
// written to, nothing would be made. No system code is negative.
inline constexpr ErrorCode kDeviceNameError = -0x7ffffffd;
inline constexpr const char* kDeviceNameText = "The name is that of a device, not of a file.";
// Whether Windows takes the last part of `path` for a device: CON, PRN, AUX, NUL, COM1-9 or LPT1-9,
// in any case, with any extension and trailing blanks ("Aux.txt", "nul "). Used on Windows only.
bool IsDeviceName(const std::string& path);

// An open file of the system. Small and copyable; it does not close itself: whoever opened it owns it.
class FileHandle {
 public:
  constexpr FileHandle() = default;
  // For the realisations (and for tests that check the system's view of a handle).
  constexpr explicit FileHandle(std::intptr_t native) : native_(native) {}
  constexpr std::intptr_t Native() const { return native_; }
  constexpr bool IsValid() const { return native_ != -1; }
  friend constexpr bool operator==(FileHandle, FileHandle) = default;

 private:
  std::intptr_t native_ = -1;  // a descriptor or a HANDLE; -1 is no descriptor and INVALID_HANDLE_VALUE
};

// How an open for reading shares the file with other openers.
enum class ReadSharing {
  kAny,          // no rule of its own: text files, as the C runtime opens them
  kReadersOnly,  // others may read but not write; a writer holding the file refuses this open
};

// Opens an existing file for reading. A folder is refused. A refusal under the sharing rule reports
// SharingViolation().
ErrorCode OpenForReading(const std::string& path, ReadSharing sharing, FileHandle& file);
// Makes the file under the path anew for writing, empty, and held so that nobody else can open it until
// it is closed. An existing file is deleted first (another name of it, a hard link, keeps the old
// bytes), but only once it is known that it may be written and that nobody holds it: otherwise it is
// left exactly as it was, with the system's reason ("Permission denied") or SharingViolation(). A
// link is followed to its target, never deleted itself. A folder is refused as such, a device or a
// pipe as existing.
ErrorCode CreateNew(const std::string& path, FileHandle& file);
// Opens the path for writing as a text output: a file is emptied in place, a missing one created, a
// device or a pipe written as it is. Other readers may read a file meanwhile, but no second writer
// can open it: a file that another writer holds is refused with SharingViolation() and left as it was.
ErrorCode OpenForWriting(const std::string& path, FileHandle& file);
// Makes a file that does not exist yet, for writing and held like CreateNew's: an existing entry under
// the path, of any kind, is left alone and reported as AlreadyExists(). For scratch files, which must
// never take the place of anybody's file.
ErrorCode CreateExclusive(const std::string& path, FileHandle& file);
// The folder part of a path with its last separator ("dir/" of "dir/name"), empty for a bare name.
std::string FolderOf(const std::string& path);

// Removes the file that the path leads to (through a link, its target, as a write through it went
// there), for an output that must not stay behind. Only a regular file on a disk goes: a folder, a
// device or a pipe stays, refused as EISDIR or EINVAL (ERROR_DIRECTORY or ERROR_INVALID_FUNCTION).
ErrorCode RemoveFile(const std::string& path);
// Discards an output of a run that did not complete: as RemoveFile, but through a symbolic link neither
// the link nor its target goes, as the run made neither: the target, where the write went, is emptied,
// so that no cut output stays. `emptied` tells which was done.
ErrorCode DiscardOutput(const std::string& path, bool& emptied);

// The outcome of one read.
struct ReadResult {
  std::size_t bytes = 0;  // 0 with no error and not interrupted: the end of the file
  ErrorCode error = 0;
  bool interrupted = false;  // a stop came before any byte (a signal; on Windows a console control
                             // event); the caller decides to go on
};
// One read of at most `size` bytes; fewer are not an end of file.
ReadResult Read(FileHandle file, void* data, std::size_t size);
// Writes all of `size` bytes, resuming after short writes and interruptions.
ErrorCode WriteAll(FileHandle file, const void* data, std::size_t size);
// Closes the handle and marks it invalid, whatever the result: a file system may report a write
// error only here. Not retried: the handle is gone whatever the system says.
ErrorCode Close(FileHandle& file);
// The size of an open regular file; 0 for a pipe, device or anything else without one.
ErrorCode Size(FileHandle file, std::uint64_t& size);
// Whether the open file has a size of its own (a regular file on a disk); a pipe or device is read to
// its end instead.
bool HasSize(FileHandle file);

// What tells one file from another: device and inode, or volume serial and file index.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};
// The identity of the file under `path`, links followed.
ErrorCode Identify(const std::string& path, FileId& id);
// The identity of an open file.
ErrorCode Identify(FileHandle file, FileId& id);

// Whether the system finds an entry for `path` in a directory search: the path itself (a folder, or a
// link even when it dangles), or, with the wildcards * and ? in the last component, any matching entry
// of its folder. An empty path is the caller's business.
bool FindAny(const std::string& path);

// Raises the limit on the files this process may hold open to as far as the system lets it (the soft
// limit to the hard one on POSIX, as GNU sort does) and returns the limit then in force. Windows has
// no such small limit on handles: a large number.
std::size_t RaiseOpenFileLimit();
// The process's id: tells its scratch files from another run's.
unsigned long ProcessId();

// The calling thread's last error code.
ErrorCode LastError();
// The system's description of `error`; kUnknownErrorText for 0 or a code the system does not know.
std::string ErrorText(ErrorCode error);
// The code of a refused open under the sharing rules; its text is the caller's (the system's is vague).
ErrorCode SharingViolation();
// The code for a write to a stream that is already closed.
ErrorCode BadHandle();
// The code of a CreateExclusive that found something under its path.
ErrorCode AlreadyExists();

}  // namespace kelvara::os
