// The file operations run on the worker: the window keeps handling events while one runs, its progress
// line moves, New, Exit and the close box are refused meanwhile, and Abort stops each kind of
// operation. Each run reads an input that the test feeds (tests/app/fed_fifo.h), so it is still
// running, whatever the machine's speed, when the test acts on it.
#include <QRegularExpression>
#include <QTimer>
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
  return file.open(QIODevice::WriteOnly) && file.write(content.data(), qint64(content.size())) == qint64(content.size());
}

// The count of the progress line that ends `log`, or 0 when none does.
int ShownProgress(const QString& log) {
  static const QRegularExpression line(QStringLiteral("Processed (\\d+) input lines\\.$"));
  const QRegularExpressionMatch match = line.match(log);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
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
  }
};

QTEST_MAIN(WorkerRunTest)
#include "worker_run_test.moc"
