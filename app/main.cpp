// Entry point of the desktop application.
#include <QApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/kelvara_app.h"
#include "kelvara_version.h"
#include "shell/desktop_command_line.h"

namespace {

// --version as kelvara-cli says it, and --help, not in Qt's own words.
int Print(std::FILE* stream, std::string_view text, int status) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return std::fflush(stream) == 0 && !std::ferror(stream) ? status : 1;
}

// Qt's own options, which QApplication takes out of the command line: they are no usage error here.
// Each of the first kind takes a value, after it or after "=".
constexpr std::string_view kQtOptionsWithValue[] = {"platform",      "platformpluginpath",
                                                    "platformtheme", "plugin",
                                                    "qmljsdebugger", "qwindowgeometry",
                                                    "qwindowicon",   "qwindowtitle",
                                                    "session",       "style",
                                                    "stylesheet",    "display",
                                                    "geometry",      "title",
                                                    "name"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Whether arguments[i] is one of Qt's options, and how many arguments it spans.
std::size_t QtOptionLength(const std::vector<std::string>& arguments, std::size_t i) {
  std::string_view name = arguments[i];
  if (!name.starts_with('-')) return 0;
  name.remove_prefix(name.starts_with("--") ? 2 : 1);
  for (const std::string_view flag : kQtFlags)
    if (name == flag) return 1;
  for (const std::string_view option : kQtOptionsWithValue) {
    if (name == option) return i + 1 < arguments.size() ? 2 : 0;
    if (name.starts_with(option) && name.substr(option.size()).starts_with('=')) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Decided before the QApplication exists: help, the version and a usage error need no display.
  // Qt's options are left to QApplication; the rest is ours, and `files` indexes into it.
  std::vector<std::string> arguments;
  {
    const std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (std::size_t i = 0; i < given.size(); ++i) {
      const std::size_t qtLength = given[i] == "--" ? 0 : QtOptionLength(given, i);
      if (qtLength == 0) {
        arguments.push_back(given[i]);
        if (given[i] == "--") {
          arguments.insert(arguments.end(), given.begin() + static_cast<std::ptrdiff_t>(i) + 1, given.end());
          break;
        }
      } else {
        i += qtLength - 1;
      }
    }
  }
  const kelvara::shell::DesktopCommandLine commandLine = kelvara::shell::ParseDesktopCommandLine(arguments);
  switch (commandLine.start) {
    case kelvara::shell::DesktopStart::kHelp:
      return Print(stdout, kelvara::shell::DesktopUsage(), 0);
    case kelvara::shell::DesktopStart::kVersion:
      return Print(stdout, KELVARA_VERSION_LINE "\n", 0);
    case kelvara::shell::DesktopStart::kUsageError:
      return Print(stderr, commandLine.error, kelvara::shell::kDesktopExitUsage);
    case kelvara::shell::DesktopStart::kOpen:
      break;
  }

  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KELVARA_VERSION_TEXT));
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvara"));

  // The file names as the system gave them, decoded as Qt decodes the command line.
  QStringList files;
  for (const std::size_t index : commandLine.files) files.append(QString::fromLocal8Bit(arguments[index]));

  CKelvaraApp theApp;
  if (!theApp.InitInstance(files)) return 1;
  const int status = QApplication::exec();
  theApp.ExitInstance();
  return status;
}
