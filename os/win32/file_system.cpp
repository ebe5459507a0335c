// The file layer on Windows: handles from CreateFileW with the share modes the rules name, UTF-8 paths
// turned into UTF-16 at each call (of any length: os/win32/system_path.h), and FormatMessageW for the
// error texts.
#include "os/file_system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "os/cancellable_read.h"
#include "os/win32/system_path.h"
#include "os/win32/utf16.h"

namespace kelvara::os {

namespace {

using win32::SystemPath;
using win32::Utf8;

// ReadFile and WriteFile take 32-bit counts: larger transfers go in pieces of this size.
constexpr size_t kMaxTransfer = size_t{1} << 30;

HANDLE Native(FileHandle file) { return reinterpret_cast<HANDLE>(file.Native()); }
FileHandle FromNative(HANDLE handle) { return FileHandle(reinterpret_cast<std::intptr_t>(handle)); }

// Opens with CreateFileW; on success stores the handle, otherwise returns the system's error.
ErrorCode Open(const std::string& path, DWORD access, DWORD share, DWORD creation, FileHandle& file) {
  const HANDLE handle =
      CreateFileW(SystemPath(path).c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
  file = FromNative(handle);
  return 0;
}

}  // namespace

ErrorCode OpenForReading(const std::string& path, ReadSharing sharing, FileHandle& file) {
  // Text files share as the C runtime's fopen does (anyone may read and write); a folder fails here
  // with "Access is denied" by itself.
  const DWORD share =
      sharing == ReadSharing::kReadersOnly ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return Open(path, GENERIC_READ, share, OPEN_EXISTING, file);
}

namespace {

// An output under a device's name would vanish into the device: refused, as a folder is.
ErrorCode RefuseDevice() {
  SetLastError(ERROR_INVALID_NAME);
  return kDeviceNameError;
}

}  // namespace

ErrorCode CreateNew(const std::string& path, FileHandle& file) {
  if (IsDeviceName(path)) return RefuseDevice();
  std::wstring target = SystemPath(path);
  // A folder under the name stays, and is named as what it is: the create would say "The file exists".
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    SetLastError(ERROR_DIRECTORY);
    return ERROR_DIRECTORY;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // The old file goes only once it is known that this run may write it and that nobody holds it,
    // whatever sharing the holder allows (a holder that allows deletion would otherwise see its file
    // go and nothing replace it); otherwise it stays as it was, and the open's own error says why.
    const HANDLE probe =
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
    // A link is written through, to its target, never deleted in its place.
    wchar_t final[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(probe, final, static_cast<DWORD>(std::size(final)), 0);
    if (length > 0 && length < std::size(final)) target.assign(final, length);
    const bool device = GetFileType(probe) != FILE_TYPE_DISK;
    CloseHandle(probe);
    if (device) {  // NUL, CON: not a file to make anew
      SetLastError(ERROR_FILE_EXISTS);
      return ERROR_FILE_EXISTS;
    }
    // A failed delete shows in the create below.
    DeleteFileW(target.c_str());
  }
  const HANDLE handle =
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
  file = FromNative(handle);
  return 0;
}

ErrorCode OpenForWriting(const std::string& path, FileHandle& file) {
  if (IsDeviceName(path)) return RefuseDevice();
  // Readers may share the file, a second writer may not.
  return Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, file);
}

ErrorCode RemoveFile(const std::string& path) {
  std::wstring target = SystemPath(path);
  // No access asked and every share mode granted: the handle only tells where a link leads and what
  // the file is.
  const HANDLE probe = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  const bool folder =
      GetFileInformationByHandle(probe, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool device = GetFileType(probe) != FILE_TYPE_DISK;
  wchar_t final[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleW(probe, final, static_cast<DWORD>(std::size(final)), 0);
  if (length > 0 && length < std::size(final)) target.assign(final, length);
  CloseHandle(probe);
  const DWORD refusal = folder ? ERROR_DIRECTORY : device ? ERROR_INVALID_FUNCTION : 0;
  if (refusal != 0) {
    SetLastError(refusal);
    return static_cast<ErrorCode>(refusal);
  }
  return DeleteFileW(target.c_str()) ? 0 : static_cast<ErrorCode>(GetLastError());
}

ErrorCode DiscardOutput(const std::string& path, bool& emptied) {
  emptied = false;
  const std::wstring target = SystemPath(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<ErrorCode>(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return RemoveFile(path);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_DIRECTORY);
    return ERROR_DIRECTORY;
  }
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
  CloseHandle(file);
  emptied = true;
  return 0;
}

ErrorCode CreateExclusive(const std::string& path, FileHandle& file) {
  return Open(path, GENERIC_WRITE, 0, CREATE_NEW, file);
}

std::string FolderOf(const std::string& path) {
  // "C:name" lies in the current folder of drive C: the folder part is "C:".
  const size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Handles are limited only by memory; the C runtime's own descriptors are not used for files.
size_t RaiseOpenFileLimit() { return size_t{1} << 24; }

unsigned long ProcessId() { return GetCurrentProcessId(); }

ReadResult Read(FileHandle file, void* data, size_t size) {
  DWORD got = 0;
  BOOL read = FALSE;
  {
    const CancellableRead cancellable;
    read = ReadFile(Native(file), data, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr);
  }
  if (read) return {got, 0, false};
  const DWORD error = GetLastError();
  // A stop cancelled the read: as a signal's interruption on POSIX, the caller decides.
  if (error == ERROR_OPERATION_ABORTED) return {0, 0, true};
  // The writing end of a pipe has closed: its end of data, as the C runtime reads it.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0, false};
  return {0, static_cast<ErrorCode>(error), false};
}

ErrorCode WriteAll(FileHandle file, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(Native(file), bytes, static_cast<DWORD>(std::min(size, kMaxTransfer)), &written,
                   nullptr)) {
      return static_cast<ErrorCode>(GetLastError());
    }
    if (written == 0) {  // as the C runtime reads a write that took nothing: the disk is full
      SetLastError(ERROR_DISK_FULL);
      return ERROR_DISK_FULL;
    }
    bytes += written;
    size -= written;
  }
  return 0;
}

ErrorCode Close(FileHandle& file) {
  if (!file.IsValid()) return 0;
  const BOOL closed = CloseHandle(Native(file));
  file = FileHandle();
  return closed ? 0 : static_cast<ErrorCode>(GetLastError());
}

ErrorCode Size(FileHandle file, std::uint64_t& size) {
  if (GetFileType(Native(file)) != FILE_TYPE_DISK) {
    size = 0;
    return 0;
  }
  LARGE_INTEGER value;
  if (!GetFileSizeEx(Native(file), &value)) return static_cast<ErrorCode>(GetLastError());
  size = static_cast<std::uint64_t>(value.QuadPart);
  return 0;
}

bool HasSize(FileHandle file) { return GetFileType(Native(file)) == FILE_TYPE_DISK; }

ErrorCode Identify(FileHandle file, FileId& id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(Native(file), &info)) return static_cast<ErrorCode>(GetLastError());
  id = FileId{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return 0;
}

ErrorCode Identify(const std::string& path, FileId& id) {
  // No access asked and every share mode granted: a file held exclusively by a writer still answers.
  // Backup semantics let a folder open too.
  const HANDLE handle =
      CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<ErrorCode>(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = GetFileInformationByHandle(handle, &info);
  const DWORD error = known ? 0 : GetLastError();
  CloseHandle(handle);
  if (!known) {
    SetLastError(error);
    return static_cast<ErrorCode>(error);
  }
  id = FileId{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return 0;
}

bool FindAny(const std::string& path) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(SystemPath(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

ErrorCode LastError() { return static_cast<ErrorCode>(GetLastError()); }

std::string ErrorText(ErrorCode error) {
  // 0 is no error: it gets the fallback rather than the system's "completed successfully".
  if (error == 0) return kUnknownErrorText;
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  if (length == 0 || text == nullptr) return kUnknownErrorText;
  // The system's text as it is, with the CR LF it usually ends in.
  std::string result = Utf8(text, length);
  LocalFree(text);
  return result.empty() ? std::string(kUnknownErrorText) : result;
}

ErrorCode SharingViolation() { return ERROR_SHARING_VIOLATION; }
ErrorCode BadHandle() { return ERROR_INVALID_HANDLE; }
ErrorCode AlreadyExists() { return ERROR_FILE_EXISTS; }

}  // namespace kelvara::os
