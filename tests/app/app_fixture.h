// A started application for one test: the app object after its start-up, its frame, form and view, a
// driver for the modal windows it opens, and a scratch folder. Settings go to Qt's test location.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/form_widget.h"
#include "app/kelvara_app.h"
#include "app/main_frame.h"
#include "app/qt_form_services.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "modal_driver.h"

namespace kelvara::testing {

// Keeps the tests' settings away from the user's, and each test program's from the others', which
// run beside it; call before anything reads settings.
inline void UseTestSettings() {
  QStandardPaths::setTestModeEnabled(true);
  static QTemporaryDir folder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings(QStringLiteral("Kelvara"), QStringLiteral("Kelvara")).clear();
}

struct StartedApp {
  explicit StartedApp(const QStringList& files = {}) {
    started = app.InitInstance(files);
    if (started) QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
  }

  CMainFrame& Frame() { return *app.GetMainFrame(); }
  // Makes the main window the active one again, as the window manager does when a dialog closes;
  // its keyboard commands work only then.
  void Activate() {
    Frame().activateWindow();
    QTRY_VERIFY(Frame().isActiveWindow());
  }
  app::FormWidget& Form() { return Frame().Form(); }
  CKelvaraView& View() { return Frame().View(); }
  QLineEdit& Edit(int id) { return *Form().Edit(id); }
  QAbstractButton& Button(int id) { return *Form().Button(id); }
  QString LogText() { return Form().ActivityLog()->toPlainText(); }
  QString Path(const QString& name) { return scratch.filePath(name); }
  // Lets the window run until the operation or job that a button started has ended, then delivers
  // every line it posted.
  void WaitForRun() {
    QTRY_VERIFY_WITH_TIMEOUT(!View().IsBusy(), 60000);
    QCoreApplication::sendPostedEvents();
  }

  ModalDriver modals;
  QTemporaryDir scratch;
  CKelvaraApp app;
  bool started = false;
};

}  // namespace kelvara::testing
