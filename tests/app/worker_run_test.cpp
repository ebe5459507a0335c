// The file operations run on the worker: the window keeps handling events while one runs, its progress
// line moves, New, Exit and the close box are refused meanwhile, and Abort stops each kind of
// operation, removing the outputs it was writing. Each run reads an input that the test feeds
// (tests/app/fed_fifo.h), so it is still running, whatever the machine's speed, when the test acts on it.
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "fed_fifo.h"

using kelvara::testing::FedFifo;
using kelvara::testing::StartedApp;

namespace {

// `count` data lines with k = first, first + 2, ...
std::string Lines(int first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(first + 2 * i) + " 20\r\n";
  return text;
}

bool WriteFile(const QString& path, const std::string& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(content.data(), qint64(content.size())) == qint64(content.size());
}

// The count of the progress line that ends `log`, or 0 when none does.
int ShownProgress(const QString& log) {
  static const QRegularExpression line(QStringLiteral("Processed (\\d+) input lines\\.$"));
  const QRegularExpressionMatch match = line.match(log);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kBusyText =
    QStringLiteral("Please wait until the current operation is completed (or aborted) before continuing");

}  // namespace

class WorkerRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kelvara::testing::UseTestSettings(); }

  // A union whose first input has run dry: the window answers (a timer fires, Exit shows its box),
  // the progress line has moved, and Abort ends the run once more input comes, before its closing line.
  void windowAnswersWhileAMergeRunsAndAbortEndsIt() {
    StartedApp app;
    FedFifo in1(app.Path("in1.fifo").toStdString());
    QVERIFY(in1.IsOpen());
    QVERIFY(WriteFile(app.Path("in2.txt"), "5:b\r\n" + Lines(2, 400000)));
    app.Edit(IDC_INFILE1).setText(app.Path("in1.fifo"));
    app.Edit(IDC_INFILE2).setText(app.Path("in2.txt"));
    app.Edit(IDC_OUTFILE).setText(app.Path("out.txt"));
    in1.Feed("5:a\r\n" + Lines(1, 150000));

    QTest::mouseClick(&app.Button(IDC_UNION), Qt::LeftButton);
    QVERIFY(app.View().IsBusy());
    // Input 1 is read to its last fed line, some 300000 lines of both inputs: the run waits for more.
    QTRY_VERIFY_WITH_TIMEOUT(ShownProgress(app.LogText()) >= 200000, 30000);
    const int shownAtAbort = ShownProgress(app.LogText());
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(app.View().IsBusy());

    // Every way out is refused while the run goes on, as while a job runs.
    QTest::mouseClick(&app.Button(IDC_EXIT), Qt::LeftButton);
    QTest::qWait(0);  // a close would be queued
    app.Frame().close();
    app.app.OnFileNew();
    QVERIFY(app.Frame().isVisible());
    QCOMPARE(app.modals.boxes.size(), size_t{3});
    for (const auto& box : app.modals.boxes) QCOMPARE(box.text, kBusyText);

    QTest::mouseClick(&app.Button(IDC_ABORT), Qt::LeftButton);
    in1.Feed(Lines(300001, 200000));
    in1.Close();
    app.WaitForRun();
    const QString log = app.LogText();
    QVERIFY2(!log.contains(QStringLiteral("Merge union done.")), qPrintable(log));
    // Stopped at its first look after Abort: within the interval it was in, and the next.
    QVERIFY2(ShownProgress(log) <= shownAtAbort + 2 * int(kelvara::kProgressInterval), qPrintable(log));
    QCOMPARE(app.View().GetRunOutcome(), kelvara::RunOutcome::EndedEarly);
    QVERIFY2(log.endsWith(QStringLiteral("Aborted; removed %1").arg(app.Path("out.txt"))), qPrintable(log));
    QVERIFY(!QFile::exists(app.Path("out.txt")));
  }

  // Closing down while a union runs stops it and waits for it before the view goes, even while the run
  // waits on the UI thread (for its next progress line, which nothing shows any more); the output it
  // was writing goes.
  void shutdownStopsTheOperationAndWaitsForIt() {
    // Beside the inputs, not in the app's scratch folder, which goes with it.
    QTemporaryDir inputs;
    const QString out = inputs.filePath("out.txt");
    auto app = std::make_unique<StartedApp>();
    FedFifo in1(inputs.filePath("in1.fifo").toStdString());
    QVERIFY(in1.IsOpen());
    QVERIFY(WriteFile(inputs.filePath("in2.txt"), "5:b\r\n" + Lines(2, 400000)));
    app->Edit(IDC_INFILE1).setText(inputs.filePath("in1.fifo"));
    app->Edit(IDC_INFILE2).setText(inputs.filePath("in2.txt"));
    app->Edit(IDC_OUTFILE).setText(out);
    in1.Feed("5:a\r\n" + Lines(1, 150000));
    QTest::mouseClick(&app->Button(IDC_UNION), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ShownProgress(app->LogText()) >= 200000, 30000);
    // The rest of the input: the run goes on until it needs the UI thread, which is closing down.
    in1.Feed(Lines(300001, 200000));
    in1.Close();
    QVERIFY(QFile::exists(out));
    app.reset();
    QVERIFY(!QFile::exists(out));
  }

  // Abort while the run waits in a read of a pipe whose writer stays silent: the read is broken off,
  // the run ends at once, and the output goes as after any Abort (for a compression: "Compression
  // aborted" and a shorter file that expands to the lines read before).
  void abortBreaksOffAWaitingRead_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("split");
    QTest::newRow("Union") << IDC_UNION << false;
    QTest::newRow("Extract K") << IDC_EXTRACT_K << true;
    QTest::newRow("Compress") << IDC_COMPRESS << false;
  }

  void abortBreaksOffAWaitingRead() {
    QFETCH(int, button);
    QFETCH(bool, split);
    StartedApp app;
    FedFifo fed(app.Path("in1.fifo").toStdString());
    QVERIFY(fed.IsOpen());
    QVERIFY(WriteFile(app.Path("in2.txt"), "5:b\r\n" + Lines(1, 1000)));
    if (split) {
      app.Edit(IDC_SPLIT_INFILE).setText(app.Path("in1.fifo"));
      app.Edit(IDC_SPLIT_OUTFILE).setText(app.Path("out.txt"));
      app.Edit(IDC_LOWER_K).setText(QStringLiteral("0"));
      app.Edit(IDC_UPPER_K).setText(QStringLiteral("99999999"));
    } else {
      app.Edit(IDC_INFILE1).setText(app.Path("in1.fifo"));
      app.Edit(IDC_INFILE2).setText(app.Path("in2.txt"));
      app.Edit(IDC_OUTFILE).setText(app.Path("out.txt"));
    }
    const std::string fedText = "5:a\r\n" + Lines(2, 500);
    fed.Feed(fedText);

    QTest::mouseClick(&app.Button(button), Qt::LeftButton);
    // Waiting once all was written, the run has read it all: it waits for more.
    QTRY_VERIFY(fed.Written() == fedText.size() && fed.ReaderWaits());
    QVERIFY(app.View().IsBusy());
    QTest::mouseClick(&app.Button(IDC_ABORT), Qt::LeftButton);
    // The writer stays open and silent: only the broken-off read lets the run end.
    QTRY_VERIFY(!app.View().IsBusy());
    QCoreApplication::sendPostedEvents();
    const QString log = app.LogText();
    if (button == IDC_COMPRESS) {
      QVERIFY2(log.contains(QStringLiteral("\nCompression aborted\n")), qPrintable(log));
      QVERIFY2(log.endsWith(QStringLiteral("Compression finished %1").arg(app.Path("in1.fifo"))),
               qPrintable(log));
      QCOMPARE(app.View().GetRunOutcome(), kelvara::RunOutcome::Completed);
      static const QRegularExpression processed(QStringLiteral("\\n(\\d+) lines processed\\n"));
      const int lines = processed.match(log).captured(1).toInt();
      // The lines fed but the one in hand at Abort, which Abort drops: a complete file, which expands
      // to as many.
      QVERIFY2(lines == 501, qPrintable(log));
      app.Edit(IDC_INFILE1).setText(app.Path("out.txt"));
      app.Edit(IDC_OUTFILE).setText(app.Path("expanded.txt"));
      QTest::mouseClick(&app.Button(IDC_EXPAND), Qt::LeftButton);
      app.WaitForRun();
      QCOMPARE(app.View().GetRunOutcome(), kelvara::RunOutcome::Completed);
      const QByteArray expanded = ReadAll(app.Path("expanded.txt"));
      QCOMPARE(int(expanded.count('\n')), lines);
      QVERIFY(expanded.endsWith("\r\n"));
    } else {
      QCOMPARE(app.View().GetRunOutcome(), kelvara::RunOutcome::EndedEarly);
      QVERIFY2(log.endsWith(QStringLiteral("Aborted; removed %1").arg(app.Path("out.txt"))), qPrintable(log));
      QVERIFY(!QFile::exists(app.Path("out.txt")));
    }
  }

  // Abort of each kind of file operation, held on the input the test feeds: the outputs the run opened
  // go, each named in the log; an output it overwrote goes too (it was the run's from the overwrite
  // on); the inputs and a file the run never opened stay as they were.
  void abortRemovesOnlyTheRunsOutputs_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("split");      // reads the split fields, else the merge fields
    QTest::addColumn<bool>("writesLog");  // writes the activity log file too
    QTest::newRow("Union") << IDC_UNION << false << false;
    QTest::newRow("Intersect") << IDC_INTERSECT << false << true;
    QTest::newRow("!Intersect") << IDC_NOT_INTERSECT << false << true;
    QTest::newRow("Set New P") << IDC_SET_NEW_P << true << false;
    QTest::newRow("Extract K") << IDC_EXTRACT_K << true << false;
  }

  void abortRemovesOnlyTheRunsOutputs() {
    QFETCH(int, button);
    QFETCH(bool, split);
    QFETCH(bool, writesLog);
    StartedApp app;
    FedFifo fed(app.Path("in1.fifo").toStdString());
    QVERIFY(fed.IsOpen());
    const std::string in2 = "5:b\r\n" + Lines(1, 300000);
    QVERIFY(WriteFile(app.Path("in2.txt"), in2));
    // Overwritten by the run (answered Yes), so the run's to remove once it is stopped.
    QVERIFY(WriteFile(app.Path("out.txt"), "old output\r\n"));
    // Named in a field that the run does not use (or, for the merges that write one, not at all).
    QVERIFY(WriteFile(app.Path("bystander.txt"), "not the run's\r\n"));
    if (split) {
      app.Edit(IDC_SPLIT_INFILE).setText(app.Path("in1.fifo"));
      app.Edit(IDC_SPLIT_OUTFILE).setText(app.Path("out.txt"));
      app.Edit(IDC_NEW_P).setText(QStringLiteral("9"));
      app.Edit(IDC_LOWER_K).setText(QStringLiteral("0"));
      app.Edit(IDC_UPPER_K).setText(QStringLiteral("99999999"));
      app.Edit(IDC_OUTFILE).setText(app.Path("bystander.txt"));
    } else {
      app.Edit(IDC_INFILE1).setText(app.Path("in1.fifo"));
      app.Edit(IDC_INFILE2).setText(app.Path("in2.txt"));
      app.Edit(IDC_OUTFILE).setText(app.Path("out.txt"));
      app.Edit(IDC_LOGFILE).setText(writesLog ? app.Path("dropped.txt") : app.Path("bystander.txt"));
      app.Edit(IDC_SPLIT_OUTFILE).setText(app.Path("bystander.txt"));
    }
    app.modals.AnswerBoxes({QMessageBox::Yes});
    // The intersections look at the order of the k's: the fed ones rise too.
    fed.Feed("5:a\r\n" + Lines(2, 150000));

    QTest::mouseClick(&app.Button(button), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ShownProgress(app.LogText()) >= 100000, 30000);
    QTest::mouseClick(&app.Button(IDC_ABORT), Qt::LeftButton);
    fed.Feed(Lines(300002, 200000));
    fed.Close();
    app.WaitForRun();

    const QString log = app.LogText();
    QStringList removed;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
      if (line.startsWith(QStringLiteral("Aborted; "))) removed << line;
    }
    QStringList expected{QStringLiteral("Aborted; removed %1").arg(app.Path("out.txt"))};
    if (writesLog) expected << QStringLiteral("Aborted; removed %1").arg(app.Path("dropped.txt"));
    QCOMPARE(removed, expected);
    QVERIFY(!QFile::exists(app.Path("out.txt")));
    QVERIFY(!QFile::exists(app.Path("dropped.txt")));
    QCOMPARE(QDir(app.scratch.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"bystander.txt", "in1.fifo", "in2.txt"}));
    QCOMPARE(ReadAll(app.Path("bystander.txt")), QByteArray("not the run's\r\n"));
    QCOMPARE(ReadAll(app.Path("in2.txt")), QByteArray::fromStdString(in2));
  }
};

QTEST_MAIN(WorkerRunTest)
#include "worker_run_test.moc"
