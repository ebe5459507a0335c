// The form's buttons running operations: Union from typed paths, the overwrite query (which Escape
// does not answer), the report boxes, Compress then Expand with the job's posted lines, the busy
// refusal, posted lines from a worker, and the Choose dialogs.
#include <thread>

#include "app_fixture.h"

using kelvara::testing::ModalDriver;
using kelvara::testing::StartedApp;

namespace {

bool WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types `text` into edit `id` as a user would.
void Type(StartedApp& app, int id, const QString& text) {
  app.Edit(id).setFocus();
  QTest::keyClicks(&app.Edit(id), text);
}

const QString kBusyText =
    QStringLiteral("Please wait until the current operation is completed (or aborted) before continuing");

}  // namespace

class OperationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kelvara::testing::UseTestSettings(); }

  void unionFromTypedPaths() {
    StartedApp app;
    QVERIFY(WriteFile(app.Path("one.txt"), "12345:first\r\n10 7\r\n20 7\r\n30 7\r\n"));
    QVERIFY(WriteFile(app.Path("two.txt"), "999:second\r\n15 7\r\n20 7\r\n40 7\r\n"));
    Type(app, IDC_INFILE1, app.Path("one.txt"));
    Type(app, IDC_INFILE2, app.Path("two.txt"));
    Type(app, IDC_OUTFILE, app.Path("out.txt"));

    QTest::mouseClick(&app.Button(IDC_UNION), Qt::LeftButton);
    app.WaitForRun();
    const QStringList lines = app.LogText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Merging Vantrel input files by union."));
    QVERIFY2(lines[1].startsWith(QStringLiteral("Using p=12345 from file 1, ")), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("Merge union done."));
    QVERIFY(app.modals.boxes.empty());
    QCOMPARE(ReadFile(app.Path("out.txt")),
             QByteArray("12345:first\r\n10 7\r\n15 7\r\n20 7\r\n30 7\r\n40 7\r\n"));
  }

  // A file operation's missing input is shown in a box captioned with the application title,
  // and in the log.
  void missingInputIsReportedInABox() {
    StartedApp app;
    QTest::mouseClick(&app.Button(IDC_UNION), Qt::LeftButton);
    app.WaitForRun();
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    const ModalDriver::Box& box = app.modals.boxes.front();
    QCOMPARE(box.text, QStringLiteral(" - Vantrel input file 1 does not exist."));
    QCOMPARE(box.title, QStringLiteral("Kelvara"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(app.LogText(), QStringLiteral(" - Vantrel input file 1 does not exist."));
  }

  void overwriteQuery_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<bool>("outputKept");
    QTest::newRow("No") << int(QMessageBox::No) << "Merge aborted." << true;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "Merge union done." << false;
  }

  void overwriteQuery() {
    QFETCH(int, answer);
    QFETCH(QString, lastLine);
    QFETCH(bool, outputKept);
    StartedApp app;
    QVERIFY(WriteFile(app.Path("one.txt"), "5:a\r\n3 10\r\n"));
    QVERIFY(WriteFile(app.Path("two.txt"), "5:b\r\n7 10\r\n"));
    QVERIFY(WriteFile(app.Path("out.txt"), "keep me\r\n"));
    Type(app, IDC_INFILE1, app.Path("one.txt"));
    Type(app, IDC_INFILE2, app.Path("two.txt"));
    Type(app, IDC_OUTFILE, app.Path("out.txt"));

    app.modals.AnswerBoxes({QMessageBox::StandardButton(answer)});
    QTest::mouseClick(&app.Button(IDC_UNION), Qt::LeftButton);
    app.WaitForRun();
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    const ModalDriver::Box& query = app.modals.boxes.front();
    QCOMPARE(query.text, QStringLiteral("File %1 already exists, overwrite it?").arg(app.Path("out.txt")));
    QCOMPARE(query.title, QStringLiteral("Query"));
    QCOMPARE(query.icon, QMessageBox::Question);
    QCOMPARE(query.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(app.LogText().split(QLatin1Char('\n')).last(), lastLine);
    if (outputKept) QCOMPARE(app.LogText(), lastLine);
    QCOMPARE(ReadFile(app.Path("out.txt")) == QByteArray("keep me\r\n"), outputKept);
  }

  // The overwrite query has no Cancel: neither Escape nor closing its window answers it.
  void overwriteQueryIgnoresEscape_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close") << false;
  }

  void overwriteQueryIgnoresEscape() {
    QFETCH(bool, byEscape);
    StartedApp app;
    QVERIFY(WriteFile(app.Path("one.txt"), "5:a\r\n3 10\r\n"));
    QVERIFY(WriteFile(app.Path("two.txt"), "5:b\r\n7 10\r\n"));
    QVERIFY(WriteFile(app.Path("out.txt"), "keep me\r\n"));
    Type(app, IDC_INFILE1, app.Path("one.txt"));
    Type(app, IDC_INFILE2, app.Path("two.txt"));
    Type(app, IDC_OUTFILE, app.Path("out.txt"));

    bool stillOpen = false;
    app.modals.OnBox([&](QMessageBox& box) {
      if (byEscape) {
        QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, Qt::Key_Escape);
      } else {
        box.close();
      }
      stillOpen = box.isVisible() && QApplication::activeModalWidget() == &box;
    });
    app.modals.AnswerBoxes({QMessageBox::No});
    QTest::mouseClick(&app.Button(IDC_UNION), Qt::LeftButton);
    app.WaitForRun();
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    QVERIFY(stillOpen);
    QCOMPARE(app.LogText(), QStringLiteral("Merge aborted."));
    QCOMPARE(ReadFile(app.Path("out.txt")), QByteArray("keep me\r\n"));
  }

  // Compress, then Expand of its output, through the buttons: each job's posted lines reach the log in
  // order, and the expanded file equals the original.
  void compressThenExpand() {
    StartedApp app;
    QByteArray original = "1000003:Vantrel test file\r\n";
    for (int i = 0; i < 5000; ++i) original += QByteArray::number(2 * i + 1) + " 30\r\n";
    const QString input = app.Path("input.txt");
    const QString packed = app.Path("input.kvc");
    const QString expanded = app.Path("expanded.txt");
    QVERIFY(WriteFile(input, original));

    Type(app, IDC_INFILE1, input);
    Type(app, IDC_OUTFILE, packed);
    QTest::mouseClick(&app.Button(IDC_COMPRESS), Qt::LeftButton);
    QTRY_COMPARE(
        app.LogText(),
        QStringLiteral("Compression started %1\n5001 lines processed\nCompression finished %1").arg(input));
    QTRY_VERIFY(!app.View().IsBusy());

    app.Edit(IDC_INFILE1).clear();
    app.Edit(IDC_OUTFILE).clear();
    Type(app, IDC_INFILE1, packed);
    Type(app, IDC_OUTFILE, expanded);
    QTest::mouseClick(&app.Button(IDC_EXPAND), Qt::LeftButton);
    QTRY_COMPARE(
        app.LogText(),
        QStringLiteral("Expansion started %1\n5001 lines processed\nExpansion finished %1").arg(packed));
    QTRY_VERIFY(!app.View().IsBusy());
    QCOMPARE(ReadFile(expanded), original);
    QVERIFY(app.modals.boxes.empty());
  }

  // Closing down while a compression runs stops the job and waits for it before the view goes.
  void shutdownWaitsForTheJob() {
    auto app = std::make_unique<StartedApp>();
    QByteArray original = "1000003:long file\r\n";
    for (int i = 0; i < 400000; ++i) original += QByteArray::number(2 * i + 1) + " 30\r\n";
    QVERIFY(WriteFile(app->Path("long.txt"), original));
    Type(*app, IDC_INFILE1, app->Path("long.txt"));
    Type(*app, IDC_OUTFILE, app->Path("long.kvc"));
    QTest::mouseClick(&app->Button(IDC_COMPRESS), Qt::LeftButton);
    QVERIFY(app->View().IsBusy());
    app.reset();  // a worker left running would be terminated with its std::thread, or write to a dead view
  }

  // While a job runs, Compress and Expand show only the busy box: nothing is read, the log stays.
  void busyRefusesJobs_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Compress") << IDC_COMPRESS;
    QTest::newRow("Expand") << IDC_EXPAND;
  }

  void busyRefusesJobs() {
    QFETCH(int, button);
    StartedApp app;
    QVERIFY(WriteFile(app.Path("in.txt"), "5:a\r\n3 10\r\n"));
    Type(app, IDC_INFILE1, app.Path("in.txt"));
    Type(app, IDC_OUTFILE, app.Path("out.txt"));
    app.View().m_bBusy = 1;
    QTest::mouseClick(&app.Button(button), Qt::LeftButton);
    app.View().m_bBusy = 0;

    QCOMPARE(app.modals.boxes.size(), size_t{1});
    QCOMPARE(app.modals.boxes[0].text, kBusyText);
    QCOMPARE(app.modals.boxes[0].title, QStringLiteral("Kelvara"));
    QCOMPARE(app.modals.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
    QVERIFY(app.View().m_strInFile1.empty());
    QVERIFY(!QFile::exists(app.Path("out.txt")));
  }

  // Lines posted from another thread arrive on the UI thread in the order posted; an empty one adds
  // nothing; once the window is shutting down, posts are refused.
  void postedLinesArriveInOrder() {
    StartedApp app;
    std::thread worker([&view = app.View()] {
      for (int i = 1; i <= 300; ++i) view.PostLog(i == 150 ? std::string() : "posted " + std::to_string(i));
    });
    worker.join();
    QStringList expected{"Kelvara Build 105"};
    for (int i = 1; i <= 300; ++i) {
      if (i != 150) expected << QStringLiteral("posted %1").arg(i);
    }
    QTRY_COMPARE(app.LogText().split(QLatin1Char('\n')), expected);

    app.Frame().Services().ShutDown();
    QVERIFY(!app.Frame().Services().PostLogMessage(std::make_unique<std::string>("too late")));
  }

  // Each kind of file dialog opens in the folder of the file last chosen in it, for the run, and shows
  // its columns whole.
  void fileDialogsOpenWhereTheLastChoiceWas() {
    StartedApp app;
    QTemporaryDir inputs;
    QTemporaryDir outputs;
    const QString input = inputs.filePath("in.txt");
    QVERIFY(WriteFile(input, "1:x\r\n"));
    app.modals.ChooseFiles({input, outputs.filePath("out.txt"), QString(), QString()});
    QTest::mouseClick(&app.Button(IDC_CHOOSE_INFILE1), Qt::LeftButton);
    QTest::mouseClick(&app.Button(IDC_CHOOSE_OUTFILE), Qt::LeftButton);
    // Cancelled, each with its box.
    QTest::mouseClick(&app.Button(IDC_CHOOSE_INFILE2), Qt::LeftButton);
    QTest::mouseClick(&app.Button(IDC_CHOOSE_LOGFILE), Qt::LeftButton);
    QCOMPARE(app.modals.fileDialogs.size(), size_t{4});
    // An open dialog opens where the last file was opened, not where the last one was saved.
    QCOMPARE(app.modals.fileDialogs[2].directory, QDir(inputs.path()).absolutePath());
    QCOMPARE(app.modals.fileDialogs[3].directory, QDir(outputs.path()).absolutePath());
    for (const ModalDriver::FileDialog& dialog : app.modals.fileDialogs) QVERIFY(dialog.columnsFit);
  }

  // A Choose dialog opens in the folder of its field's path, absolute or relative, when that folder
  // exists (the file need not), else where the last choice of its kind was made.
  void fileDialogsOpenInTheFolderOfTheFieldsPath() {
    StartedApp app;
    QTemporaryDir typed;
    QTemporaryDir chosen;
    QVERIFY(QDir(typed.path()).mkdir("sub"));
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(typed.path()));
    app.Edit(IDC_INFILE1).setText(QDir::toNativeSeparators(chosen.filePath("not there yet.txt")));
    app.Edit(IDC_OUTFILE).setText("sub/out.txt");
    app.Edit(IDC_LOGFILE).setText(typed.filePath("no such folder/log.txt"));
    app.modals.ChooseFiles({QString(), chosen.filePath("out.txt"), QString()});
    QTest::mouseClick(&app.Button(IDC_CHOOSE_INFILE1), Qt::LeftButton);
    QTest::mouseClick(&app.Button(IDC_CHOOSE_OUTFILE), Qt::LeftButton);
    QTest::mouseClick(&app.Button(IDC_CHOOSE_LOGFILE), Qt::LeftButton);
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(app.modals.fileDialogs.size(), size_t{3});
    QCOMPARE(app.modals.fileDialogs[0].directory, QDir(chosen.path()).absolutePath());
    QCOMPARE(app.modals.fileDialogs[1].directory, QDir(typed.filePath("sub")).absolutePath());
    QCOMPARE(app.modals.fileDialogs[2].directory, QDir(chosen.path()).absolutePath());
  }

  void chooseButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("save");
    QTest::newRow("input file 1") << IDC_CHOOSE_INFILE1 << IDC_INFILE1 << false;
    QTest::newRow("input file 2") << IDC_CHOOSE_INFILE2 << IDC_INFILE2 << false;
    QTest::newRow("output file") << IDC_CHOOSE_OUTFILE << IDC_OUTFILE << true;
    QTest::newRow("log file") << IDC_CHOOSE_LOGFILE << IDC_LOGFILE << true;
    QTest::newRow("split input") << IDC_CHOOSE_SPLIT_INFILE << IDC_SPLIT_INFILE << false;
    QTest::newRow("split output") << IDC_CHOOSE_SPLIT_OUTFILE << IDC_SPLIT_OUTFILE << true;
  }

  // A Choose button puts the chosen path into its edit; cancelling shows the cancellation box and
  // leaves the edit alone.
  void chooseButtons() {
    QFETCH(int, button);
    QFETCH(int, edit);
    QFETCH(bool, save);
    StartedApp app;
    const QString path = app.Path(save ? "new output" : "existing input");
    if (!save) QVERIFY(WriteFile(path, "1:x\r\n"));

    app.modals.ChooseFiles({path, QString()});
    QTest::mouseClick(&app.Button(button), Qt::LeftButton);
    QCOMPARE(app.Edit(edit).text(), path);
    QVERIFY(app.modals.boxes.empty());
    QCOMPARE(app.modals.fileDialogs.size(), size_t{1});
    const ModalDriver::FileDialog& dialog = app.modals.fileDialogs.front();
    if (save) {
      QCOMPARE(dialog.title, QStringLiteral("Save As"));
      QCOMPARE(dialog.acceptMode, QFileDialog::AcceptSave);
      QCOMPARE(dialog.shownFilters, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
      QVERIFY(!dialog.confirmsOverwrite);
    } else {
      QCOMPARE(dialog.title, QStringLiteral("Open"));
      QCOMPARE(dialog.acceptMode, QFileDialog::AcceptOpen);
      QCOMPARE(dialog.fileMode, QFileDialog::ExistingFile);
      QCOMPARE(dialog.shownFilters, QStringList{"All Files (*.*)"});
    }

    QTest::mouseClick(&app.Button(button), Qt::LeftButton);
    QCOMPARE(app.Edit(edit).text(), path);
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    QCOMPARE(app.modals.boxes[0].text, QStringLiteral("File selection has been cancelled."));
    QCOMPARE(app.modals.boxes[0].title, QStringLiteral("Exit"));
    QCOMPARE(app.modals.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(app.modals.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
  }

  // The save dialogs need an existing folder: a name in a missing one is refused and the dialog asks
  // again.
  void saveDialogNeedsAnExistingFolder() {
    StartedApp app;
    app.modals.ChooseFiles({app.Path("no such folder/out.txt"), app.Path("out.txt")});
    QTest::mouseClick(&app.Button(IDC_CHOOSE_OUTFILE), Qt::LeftButton);
    QCOMPARE(app.modals.fileDialogs.size(), size_t{2});
    QCOMPARE(app.modals.boxes.size(), size_t{1});
    QVERIFY(app.modals.boxes[0].text.contains(QStringLiteral("Path does not exist.")));
    QCOMPARE(app.Edit(IDC_OUTFILE).text(), app.Path("out.txt"));
  }
};

QTEST_MAIN(OperationsTest)
#include "operations_test.moc"
