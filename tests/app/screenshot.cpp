// Saves a picture of the main window: kelvara_screenshot OUTPUT.png [INPUT1 INPUT2 OUTPUT]. Without the
// paths, as the program starts; with them, while a union of the two inputs runs, once its progress
// line shows. Run it on a display large enough for the whole form (tests/app/screenshot.sh uses Xvfb).
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

#include "app/form_widget.h"
#include "app/kelvara_app.h"
#include "app/main_frame.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: kelvara_screenshot OUTPUT.png [INPUT1 INPUT2 OUTPUT]\n");
    return 2;
  }
  CKelvaraApp theApp;
  if (!theApp.InitInstance({})) return 1;
  CMainFrame& frame = *theApp.GetMainFrame();
  int status = 1;
  // The window refuses to close while the run goes on: it is aborted, and the program ends with it.
  QTimer quitWhenIdle;
  QObject::connect(&quitWhenIdle, &QTimer::timeout, [&] {
    if (!frame.View().IsBusy()) QApplication::quit();
  });
  auto save = [&] {
    status = frame.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    frame.View().OnAbort();
    quitWhenIdle.start(5);
  };
  if (argc == 2) {
    // Grab once the window has been shown and painted.
    QTimer::singleShot(500, save);
  } else {
    kelvara::app::FormWidget& form = frame.Form();
    form.Edit(IDC_INFILE1)->setText(QString::fromLocal8Bit(argv[2]));
    form.Edit(IDC_INFILE2)->setText(QString::fromLocal8Bit(argv[3]));
    form.Edit(IDC_OUTFILE)->setText(QString::fromLocal8Bit(argv[4]));
    QTimer::singleShot(500, [&] { form.Button(IDC_UNION)->click(); });
    auto* poll = new QTimer(&frame);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (!frame.View().IsBusy() || !form.ActivityLog()->toPlainText().contains(QStringLiteral("Processed")))
        return;
      poll->stop();
      save();
    });
    QTimer::singleShot(500, [poll] { poll->start(5); });
  }
  QApplication::exec();
  return status;
}
