// Saves a picture of the main window as the program starts: kelvara_screenshot OUTPUT.png.
// Run it on a display large enough for the whole form (tests/app/screenshot.sh uses Xvfb).
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "app/kelvara_app.h"
#include "app/main_frame.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvara_screenshot OUTPUT.png\n");
    return 2;
  }
  CKelvaraApp theApp;
  if (!theApp.InitInstance({})) return 1;
  int status = 1;
  // Grab once the window has been shown and painted.
  QTimer::singleShot(500, [&] {
    status = theApp.GetMainFrame()->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
