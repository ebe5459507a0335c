// The application shell: caption, menu, keyboard commands (New, Open, Save, the edits' clipboard and
// undo keys, the keys that press a button), the about box, the recent-file list in the settings, and
// closing the window.
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "app_fixture.h"

using kelvara::testing::ModalDriver;
using kelvara::testing::StartedApp;

namespace {

QSettings TestSettings() { return QSettings(QStringLiteral("Kelvara"), QStringLiteral("Kelvara")); }

bool WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QAction* MenuAction(QMainWindow& frame, const QString& menuTitle, const QString& itemText) {
  for (QAction* menu : frame.menuBar()->actions()) {
    if (menu->text() != menuTitle || menu->menu() == nullptr) continue;
    for (QAction* item : menu->menu()->actions()) {
      if (item->text() == itemText) return item;
    }
  }
  return nullptr;
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kelvara::testing::UseTestSettings(); }
  void init() { TestSettings().clear(); }

  void menuHasExitAndAbout() {
    StartedApp app;
    QStringList layout;
    for (QAction* menu : app.Frame().menuBar()->actions()) {
      layout << menu->text();
      for (QAction* item : menu->menu()->actions()) layout << QStringLiteral("  ") + item->text();
    }
    QCOMPARE(layout, (QStringList{"&File", "  E&xit", "&Help", "  &About Kelvara..."}));
  }

  void aboutBox() {
    StartedApp app;
    QString title;
    QStringList labels;
    bool hasIcon = false;
    QString okText;
    bool okIsDefault = false;
    app.modals.OnOtherDialog([&](QDialog& dialog) {
      title = dialog.windowTitle();
      for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) labels << label->text();
        if (!label->pixmap().isNull()) hasIcon = true;
      }
      auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("IDOK"));
      QVERIFY(ok != nullptr);
      okText = ok->text();
      okIsDefault = ok->isDefault();
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    QAction* about = MenuAction(app.Frame(), "&Help", "&About Kelvara...");
    QVERIFY(about != nullptr);
    about->trigger();  // returns once OK has closed the box
    QCOMPARE(title, QStringLiteral("About Kelvara"));
    QCOMPARE(labels, QStringList{"Kelvara Version 1.05"});
    QVERIFY(hasIcon);
    QCOMPARE(okText, QStringLiteral("OK"));
    QVERIFY(okIsDefault);
  }

  // Ctrl+N keeps the log and the fields, appends the banner and selects radio 1008 again.
  void ctrlNReinitialisesTheView() {
    StartedApp app;
    app.View().AppendLog("an earlier line");
    QTest::mouseClick(&app.Button(IDC_KEEP_SMALLER_P), Qt::LeftButton);
    app.Edit(IDC_INFILE1).setFocus();
    QTest::keyClicks(&app.Edit(IDC_INFILE1), "typed");

    QTest::keyClick(&app.Edit(IDC_INFILE1), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105\nan earlier line\nKelvara Build 105"));
    QVERIFY(app.Button(IDC_KEEP_LARGER_P).isChecked());
    QVERIFY(!app.Button(IDC_KEEP_SMALLER_P).isChecked());
    QCOMPARE(app.Edit(IDC_INFILE1).text(), QStringLiteral("typed"));
    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("Untitled - Kelvara"));
  }

  // Ctrl+O: the chosen file is not read or changed; the caption takes its name, it enters the
  // recent-file list and the banner is appended. A cancelled dialog changes nothing.
  void ctrlOOpensWithoutReading() {
    StartedApp app;
    const QString path = app.Path("some input.txt");
    QVERIFY(WriteFile(path, "12345:header\r\n"));
    QTest::mouseClick(&app.Button(IDC_KEEP_SMALLER_P), Qt::LeftButton);

    app.modals.ChooseFiles({path});
    QTest::keyClick(&app.Frame(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(app.modals.fileDialogs.size(), size_t{1});
    const ModalDriver::FileDialog& dialog = app.modals.fileDialogs.front();
    QCOMPARE(dialog.title, QStringLiteral("Open"));
    QCOMPARE(dialog.fileMode, QFileDialog::ExistingFile);
    QCOMPARE(dialog.shownFilters, QStringList{"All Files (*.*)"});

    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("some input.txt - Kelvara"));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105\nKelvara Build 105"));
    QVERIFY(app.Button(IDC_KEEP_LARGER_P).isChecked());
    QCOMPARE(app.app.RecentFiles(), QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("12345:header\r\n"));

    app.modals.ChooseFiles({QString()});
    app.Activate();
    QTest::keyClick(&app.Frame(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(app.modals.fileDialogs.size(), size_t{2});
    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("some input.txt - Kelvara"));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105\nKelvara Build 105"));
    QVERIFY(app.modals.boxes.empty());
  }

  // An Open that fails shows an error and leaves document, caption, log and recent files alone.
  void failedOpenChangesNothing() {
    StartedApp app;
    const QString missing = app.Path("gone.txt");
    QVERIFY(!app.app.OpenDocumentFile(missing));
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    QCOMPARE(app.modals.boxes[0].title, QStringLiteral("Kelvara"));
    QVERIFY(app.modals.boxes[0].text.contains(missing));
    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("Untitled - Kelvara"));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
    QVERIFY(app.app.RecentFiles().isEmpty());
  }

  // A file named on the command line is opened as Open opens it; one that cannot be opened ends the
  // start-up.
  void commandLineFile() {
    QTemporaryDir scratch;
    const QString path = scratch.filePath("named.txt");
    QVERIFY(WriteFile(path, ""));
    {
      StartedApp app({path});
      QVERIFY(app.started);
      QCOMPARE(app.Frame().windowTitle(), QStringLiteral("named.txt - Kelvara"));
      QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
    }
    StartedApp failed({scratch.filePath("missing.txt")});
    QVERIFY(!failed.started);
    QCOMPARE(failed.modals.boxes.size(), size_t{1});
  }

  void ctrlSDoesNothing() {
    StartedApp app;
    QTest::keyClick(&app.Frame(), Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(20);
    QVERIFY(app.modals.boxes.empty());
    QVERIFY(app.modals.fileDialogs.empty());
    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("Untitled - Kelvara"));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
  }

  // The settings hold the recent-file list (at most 4, newest first, no repeats) and nothing else:
  // the form's fields are not remembered.
  void settingsHoldOnlyTheRecentFiles() {
    QTemporaryDir scratch;
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
      paths << scratch.filePath(QStringLiteral("file%1.txt").arg(i));
      QVERIFY(WriteFile(paths.last(), ""));
    }
    {
      StartedApp app;
      for (const QString& path : paths) QVERIFY(app.app.OpenDocumentFile(path));
      QVERIFY(app.app.OpenDocumentFile(paths[2]));
      app.Edit(IDC_INFILE1).setText("remember me?");
      app.app.ExitInstance();
    }
    QSettings settings = TestSettings();
    QCOMPARE(settings.childGroups(), QStringList{"Recent File List"});
    QCOMPARE(settings.childKeys(), QStringList{});
    settings.beginGroup("Recent File List");
    QCOMPARE(settings.childKeys(), (QStringList{"File1", "File2", "File3", "File4"}));
    QCOMPARE(settings.value("File1").toString(), paths[2]);
    QCOMPARE(settings.value("File2").toString(), paths[4]);
    QCOMPARE(settings.value("File4").toString(), paths[1]);
    settings.endGroup();

    StartedApp next;
    QCOMPARE(next.app.RecentFiles(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    QVERIFY(next.Edit(IDC_INFILE1).text().isEmpty());
  }

  // Every key of the accelerator table with an edit focused, and the keys that press a focused push
  // button. The clipboard and undo keys reach the edit; the frame's keys act on the frame; the pane
  // keys do nothing.
  void keys_data() {
    QTest::addColumn<bool>("onButton");  // Union focused rather than the edit
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");       // the edit's text afterwards
    QTest::addColumn<QString>("clipboard");  // the clipboard afterwards
    QTest::addColumn<QString>("log");        // the log afterwards
    QTest::addColumn<int>("modals");         // the boxes and file dialogs shown
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
              alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
    const QString banner = QStringLiteral("Kelvara Build 105");
    const QString pressed = QStringLiteral(" - Vantrel input file 1 does not exist.");
    // The edit holds "typed" with "ped" selected; the clipboard holds "pasted".
    QTest::newRow("Ctrl+N new") << false << int(Qt::Key_N) << ctrl << "typed"
                                << "pasted" << banner + "\n" + banner << 0;
    QTest::newRow("Ctrl+O open") << false << int(Qt::Key_O) << ctrl << "typed"
                                 << "pasted" << banner << 1;
    QTest::newRow("Ctrl+S save") << false << int(Qt::Key_S) << ctrl << "typed"
                                 << "pasted" << banner << 0;
    QTest::newRow("Ctrl+Z undo") << false << int(Qt::Key_Z) << ctrl << ""
                                 << "pasted" << banner << 0;
    QTest::newRow("Ctrl+X cut") << false << int(Qt::Key_X) << ctrl << "ty"
                                << "ped" << banner << 0;
    QTest::newRow("Ctrl+C copy") << false << int(Qt::Key_C) << ctrl << "typed"
                                 << "ped" << banner << 0;
    QTest::newRow("Ctrl+V paste") << false << int(Qt::Key_V) << ctrl << "typasted"
                                  << "pasted" << banner << 0;
    QTest::newRow("Alt+Backspace undo") << false << int(Qt::Key_Backspace) << alt << ""
                                        << "pasted" << banner << 0;
    QTest::newRow("Shift+Delete cut") << false << int(Qt::Key_Delete) << shift << "ty"
                                      << "ped" << banner << 0;
    QTest::newRow("Ctrl+Insert copy") << false << int(Qt::Key_Insert) << ctrl << "typed"
                                      << "ped" << banner << 0;
    QTest::newRow("Shift+Insert paste") << false << int(Qt::Key_Insert) << shift << "typasted"
                                        << "pasted" << banner << 0;
    QTest::newRow("F6 next pane") << false << int(Qt::Key_F6) << none << "typed"
                                  << "pasted" << banner << 0;
    QTest::newRow("Shift+F6 previous pane") << false << int(Qt::Key_F6) << shift << "typed"
                                            << "pasted" << banner << 0;
    QTest::newRow("button Enter") << true << int(Qt::Key_Return) << none << "typed"
                                  << "pasted" << pressed << 1;
    QTest::newRow("button keypad Enter") << true << int(Qt::Key_Enter) << keypad << "typed"
                                         << "pasted" << pressed << 1;
    QTest::newRow("button Space") << true << int(Qt::Key_Space) << none << "typed"
                                  << "pasted" << pressed << 1;
  }

  void keys() {
    QFETCH(bool, onButton);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, log);
    QFETCH(int, modals);
    StartedApp app;
    QLineEdit& edit = app.Edit(IDC_OUTFILE);
    app.Activate();
    edit.setFocus();
    QTest::keyClicks(&edit, "typed");
    edit.setSelection(2, 3);
    QApplication::clipboard()->setText("pasted");
    if (onButton) app.Button(IDC_UNION).setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    app.WaitForRun();
    QCOMPARE(edit.text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(app.LogText(), log);
    QCOMPARE(int(app.modals.boxes.size() + app.modals.fileDialogs.size()), modals);
  }

  // Every way of closing the window is refused while a job runs, with the busy box; with no job the
  // window closes without a question.
  void closeIsRefusedWhileBusy_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close box";
    QTest::newRow("File > Exit") << "File > Exit";
    QTest::newRow("Exit button") << "Exit button";
  }

  void closeIsRefusedWhileBusy() {
    QFETCH(QString, how);
    StartedApp app;
    auto close = [&] {
      if (how == "close box") {
        app.Frame().close();
      } else if (how == "File > Exit") {
        MenuAction(app.Frame(), "&File", "E&xit")->trigger();
      } else {
        QTest::mouseClick(&app.Button(IDC_EXIT), Qt::LeftButton);
      }
      QTest::qWait(0);  // the Exit button's close is queued
    };

    app.View().m_bBusy = 1;
    close();
    QVERIFY(app.Frame().isVisible());
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    const ModalDriver::Box& box = app.modals.boxes.front();
    QCOMPARE(box.text,
             QStringLiteral(
                 "Please wait until the current operation is completed (or aborted) before continuing"));
    QCOMPARE(box.title, QStringLiteral("Kelvara"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.parent, static_cast<QWidget*>(&app.Frame()));

    app.View().m_bBusy = 0;
    close();
    QTRY_VERIFY(!app.Frame().isVisible());
    QCOMPARE(app.modals.boxes.size(), size_t{1});
  }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
