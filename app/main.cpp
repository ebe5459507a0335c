// Entry point of the desktop application.
#include <QApplication>
#include <QCommandLineParser>

#include "app/kelvara_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvara"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Maintains Vantrel input files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A file to open, as File Open does."),
                               QStringLiteral("[file]"));
  parser.process(application);

  CKelvaraApp theApp;
  if (!theApp.InitInstance(parser.positionalArguments())) return 1;
  const int status = QApplication::exec();
  theApp.ExitInstance();
  return status;
}
