// Entry point of the desktop application.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>

#include "app/kelvara_app.h"
#include "kelvara_version.h"

namespace {

// --version as kelvara-cli says it, not in Qt's own words.
int PrintVersion() {
  std::printf("%s\n", KELVARA_VERSION_LINE);
  // Buffered output can fail as late as the flush, so a full disk gives exit status 1 rather than
  // a false success.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Asked alone, the version needs no display.
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0))
    return PrintVersion();

  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KELVARA_VERSION_TEXT));
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvara"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Maintains Vantrel input files."));
  parser.addHelpOption();
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and exit."));
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A file to open, as File Open does."),
                               QStringLiteral("[file]"));
  // Prints the help or reports an unknown option and ends the process itself, so the code below
  // sees only valid options.
  parser.process(application);
  // Reached when the version option comes with other arguments, as in -v a.txt, where argc is 3.
  if (parser.isSet(version)) return PrintVersion();

  // Declared after `application`, so its widgets are destroyed while the QApplication still
  // exists.
  CKelvaraApp theApp;
  if (!theApp.InitInstance(parser.positionalArguments())) return 1;
  const int status = QApplication::exec();
  // Runs once the event loop has ended, while theApp still holds the list.
  theApp.ExitInstance();
  return status;
}
