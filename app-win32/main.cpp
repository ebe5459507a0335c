// Entry point of the Windows desktop program.
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "app-win32/kelvara_app.h"
#include "kelvara_version.h"
#include "shell/desktop_command_line.h"

namespace {

// Text answered as kelvara-cli answers it: on the standard handle this program was given (a
// redirection's), or else on the console of the program that started it.
int Print(DWORD which, std::string_view text, int status) {
  HANDLE out = GetStdHandle(which);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
    out = GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const auto size = static_cast<DWORD>(text.size());
  return WriteFile(out, text.data(), size, &written, nullptr) && written == size ? status : 1;
}

std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                        nullptr);
  return narrow;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The command line by the system's rules; a file name after the program's is opened as Open does.
  std::vector<std::wstring> arguments;
  int count = 0;
  if (wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.emplace_back(given[i]);
    LocalFree(given);
  }
  std::vector<std::string> narrowed;
  narrowed.reserve(arguments.size());
  for (const std::wstring& argument : arguments) narrowed.push_back(Narrow(argument));
  const kelvara::shell::DesktopCommandLine commandLine = kelvara::shell::ParseDesktopCommandLine(narrowed);
  switch (commandLine.start) {
    case kelvara::shell::DesktopStart::kHelp:
      return Print(STD_OUTPUT_HANDLE, kelvara::shell::DesktopUsage(), 0);
    case kelvara::shell::DesktopStart::kVersion:
      return Print(STD_OUTPUT_HANDLE, KELVARA_VERSION_LINE "\n", 0);
    case kelvara::shell::DesktopStart::kUsageError:
      return Print(STD_ERROR_HANDLE, commandLine.error, kelvara::shell::kDesktopExitUsage);
    case kelvara::shell::DesktopStart::kOpen:
      break;
  }
  std::vector<std::wstring> files;
  for (const std::size_t index : commandLine.files) files.push_back(arguments[index]);

  CKelvaraApp theApp(instance);
  if (!theApp.InitInstance(files)) return 1;
  const int status = theApp.Run();
  theApp.ExitInstance();
  return status;
}
