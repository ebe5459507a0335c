// Entry point of the Windows desktop program.
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <string>
#include <vector>

#include "app-win32/kelvara_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The command line by the system's rules; a file name after the program's is opened as Open does.
  std::vector<std::wstring> files;
  int count = 0;
  if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) files.emplace_back(arguments[i]);
    LocalFree(arguments);
  }

  CKelvaraApp theApp(instance);
  if (!theApp.InitInstance(files)) return 1;
  const int status = theApp.Run();
  theApp.ExitInstance();
  return status;
}
