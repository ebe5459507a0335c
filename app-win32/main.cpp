// Entry point of the Windows desktop program.
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <string>
#include <vector>

#include "app-win32/kelvara_app.h"
#include "kelvara_version.h"

namespace {

// --version, answered as kelvara-cli answers it: on the standard output this program was given (a
// redirection's), or else on the console of the program that started it.
int PrintVersion() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
    out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return 1;
  static constexpr char kLine[] = KELVARA_VERSION_LINE "\n";
  DWORD written = 0;
  const DWORD size = sizeof kLine - 1;
  return WriteFile(out, kLine, size, &written, nullptr) && written == size ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The command line by the system's rules; a file name after the program's is opened as Open does.
  std::vector<std::wstring> files;
  int count = 0;
  if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) files.emplace_back(arguments[i]);
    LocalFree(arguments);
  }
  if (files.size() == 1 && (files.front() == L"--version" || files.front() == L"-v")) return PrintVersion();

  CKelvaraApp theApp(instance);
  if (!theApp.InitInstance(files)) return 1;
  const int status = theApp.Run();
  theApp.ExitInstance();
  return status;
}
