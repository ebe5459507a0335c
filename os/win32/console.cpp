// The console and the stop requests on Windows. The console's control events come through
// SetConsoleCtrlHandler: Ctrl-C and Ctrl-Break mean SIGINT, the console's close, logoff and shutdown mean
// SIGHUP, so that a program ends as it would on Linux. Arguments come from the wide command line.
#include "os/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "os/cancel_reads.h"
#include "os/win32/system_path.h"
#include "os/win32/utf16.h"

namespace kelvara::os {

namespace {

// The numbers a POSIX system gives these signals: the exit status is 128 + the number.
constexpr int kInterrupt = 2;  // SIGINT
constexpr int kHangUp = 1;     // SIGHUP

using win32::Utf8;
using win32::Wide;

std::atomic<TakeStopFunction> g_take{nullptr};
std::atomic<StopTakenFunction> g_taken{nullptr};

// Runs on a thread that Windows starts for the event. A second event while the first stop is under way
// is left to the default handler, which ends the program at once, as SA_RESETHAND does on Linux.
BOOL WINAPI OnControlEvent(DWORD event) {
  const StopTakenFunction taken = g_taken.load();
  const TakeStopFunction take = g_take.load();
  if (take == nullptr || (taken != nullptr && taken())) return FALSE;
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  take(interrupt ? kInterrupt : kHangUp);
  // A read that waits on a pipe or a console would not see the stop: break it off.
  CancelReads();
  // Windows ends the process when the handler of a close, logoff or shutdown returns: wait here, and
  // let the main thread finish the run and its clean-up and end the process first.
  if (!interrupt) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

bool RecordOutput(const std::string& path, FileHandle file, OutputRecord& record) {
  // A device (NUL, CON) or a pipe is not the run's to remove; only a file on a disk is.
  if (!HasSize(file) || Identify(file, record.id) != 0) return false;
  const DWORD attributes = GetFileAttributesW(win32::SystemPath(path).c_str());
  record.throughLink =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  record.path = path;
  return true;
}

OutputRemoval RemoveOutput(const OutputRecord& record) {
  // Shared with nobody: the open fails while anyone else holds the file. The file goes when this
  // handle closes, and only once it is known to be the recorded one; through a link it is emptied.
  const DWORD access = record.throughLink ? GENERIC_WRITE : DELETE;
  const HANDLE file = CreateFileW(win32::SystemPath(record.path).c_str(), access, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OutputRemoval::kNone;
  FileId id;
  bool done = Identify(FileHandle(reinterpret_cast<std::intptr_t>(file)), id) == 0 && id == record.id;
  if (done && record.throughLink) {
    FILE_END_OF_FILE_INFO end{};
    done = SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
  } else if (done) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    done = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  }
  CloseHandle(file);
  if (!done) return OutputRemoval::kNone;
  return record.throughLink ? OutputRemoval::kEmptied : OutputRemoval::kRemoved;
}

// A file this program holds open cannot be deleted on Windows.
OutputRemoval RemoveHeldOutput(const OutputRecord&) noexcept { return OutputRemoval::kNone; }

void WriteToStderr(const char* text) noexcept {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

void ReportBrokenPipes() {}

void InstallStopHandlers(TakeStopFunction take, StopTakenFunction taken, EndNowFunction) {
  g_take = take;
  g_taken = taken;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

// No system call is restarted or interrupted by the control handler, which has a thread of its own.
void RestartInterruptedCalls() {}

bool AwaitInput(FileHandle) { return true; }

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

namespace {

// _isatty is true for any character device, NUL among them: only a console answers GetConsoleMode.
bool IsConsole(DWORD stdHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stdHandle), &mode) != 0;
}

}  // namespace

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

FileHandle StandardInput() {
  return FileHandle(reinterpret_cast<std::intptr_t>(GetStdHandle(STD_INPUT_HANDLE)));
}

ErrorCode OpenStandardStream(StandardStream stream, FileHandle& file) {
  const HANDLE standard =
      GetStdHandle(stream == StandardStream::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
  HANDLE own = INVALID_HANDLE_VALUE;
  if (standard == nullptr || standard == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), standard, GetCurrentProcess(), &own, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<ErrorCode>(error) : static_cast<ErrorCode>(ERROR_INVALID_HANDLE);
  }
  file = FileHandle(reinterpret_cast<std::intptr_t>(own));
  return 0;
}

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i], wcslen(wide[i])));
  LocalFree(wide);
  return arguments;
}

}  // namespace kelvara::os
