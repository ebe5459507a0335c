// Entry point of the desktop application.
#include <QApplication>
#include <cstdio>
#include <string>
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

}  // namespace

int main(int argc, char* argv[]) {
  // Decided before the QApplication exists: help, the version and a usage error need no display.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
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
