// Stop signals on Windows: the console's control events through SetConsoleCtrlHandler. Ctrl-C and
// Ctrl-Break mean SIGINT, the console's close, logoff and shutdown mean SIGHUP, so that the exit status
// and the removal of a stopped run's outputs are those of Linux.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/interrupt.h"
#include "cli/interrupt_platform.h"

namespace kelvara::cli {

namespace {

// The numbers a POSIX system gives these signals: the exit status is 128 + the number.
constexpr int kInterrupt = 2;  // SIGINT
constexpr int kHangUp = 1;     // SIGHUP

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// Runs on a thread that Windows starts for the event. A second event while the first stop is under way
// is left to the default handler, which ends the program at once, as SA_RESETHAND does on Linux.
BOOL WINAPI OnControlEvent(DWORD event) {
  if (detail::StopTaken()) return FALSE;
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  detail::TakeStop(interrupt ? kInterrupt : kHangUp);
  // Windows ends the process when the handler of a close, logoff or shutdown returns: wait here, and
  // let the main thread finish the run and its clean-up and end the process first.
  if (!interrupt) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

namespace detail {

bool RemoveRegularFile(const std::string& path) {
  const std::wstring wide = Wide(path);
  // A device (NUL, CON) or a pipe is not the run's to remove; only a file on a disk is.
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  return regular && DeleteFileW(wide.c_str());
}

void InstallPlatformHandlers() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }

}  // namespace detail

// No system call is restarted or interrupted by the control handler, which has a thread of its own.
void RestartInterruptedCalls() {}

struct StopSignalsBlocked::PreviousMask {};

StopSignalsBlocked::StopSignalsBlocked() = default;

StopSignalsBlocked::~StopSignalsBlocked() = default;

void GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    // _open takes the lowest free number, which is `fd`: the ones below are open.
    const int opened = _open("NUL", _O_RDONLY | _O_BINARY);
    if (opened != fd && opened >= 0) _close(opened);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The texts are UTF-8; a console shows them as such.
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace kelvara::cli
