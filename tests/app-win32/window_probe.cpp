// Starts a desktop program, waits for its main window and prints the window's caption, then closes it
// and waits for the program to end. For the tests of an installed or unpacked program.
//   window_probe PROGRAM [ARGUMENT]
// Exit status: 0 the window appeared and the program ended on its close, 1 it did not, 2 usage.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  DWORD processId;
  HWND window;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
    return TRUE;
  search->window = window;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: window_probe PROGRAM [ARGUMENT]\n");
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  if (argc == 3) commandLine += L" \"" + std::wstring(argv[2]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "window_probe: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  Search search{process.dwProcessId, nullptr};
  for (int tries = 0; tries < 300 && search.window == nullptr; ++tries) {
    if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
    EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&search));
  }
  int status = 1;
  if (search.window != nullptr) {
    wchar_t caption[256] = {};
    GetWindowTextW(search.window, caption, 256);
    std::printf("%ls\n", caption);
    std::fflush(stdout);
    PostMessageW(search.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) status = 0;
  } else {
    std::fprintf(stderr, "window_probe: no window appeared\n");
  }
  if (status != 0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}
