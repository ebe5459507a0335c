// The main form as the program starts: its state, every control of template 101 with its id, caption
// and position, the tab order, the edits and the activity log.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <chrono>
#include <thread>

#include "app/dialog_template.h"
#include "app_fixture.h"

using kelvara::testing::StartedApp;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// a * b / c, rounded to nearest: the dialog manager's conversion of dialog units.
int Scale(int a, int b, int c) { return (a * b + c / 2) / c; }

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { kelvara::testing::UseTestSettings(); }
  void init() {
    m_app = std::make_unique<StartedApp>();
    QVERIFY(m_app->started);
  }
  void cleanup() { m_app.reset(); }

  void startUpState() {
    StartedApp& app = *m_app;
    QCOMPARE(app.Frame().windowTitle(), QStringLiteral("Untitled - Kelvara"));
    QCOMPARE(app.LogText(), QStringLiteral("Kelvara Build 105"));
    QCOMPARE(app.View().GetActivityText(), std::string("Kelvara Build 105"));
    QVERIFY(app.Button(IDC_KEEP_LARGER_P).isChecked());
    QVERIFY(!app.Button(IDC_KEEP_SMALLER_P).isChecked());
    QVERIFY(!app.Button(IDC_NO_NORMALIZE).isChecked());
    for (int id : {IDC_INFILE1, IDC_INFILE2, IDC_OUTFILE, IDC_LOGFILE, IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE,
                   IDC_NEW_P, IDC_LOWER_K, IDC_UPPER_K}) {
      QVERIFY2(app.Edit(id).text().isEmpty(), qPrintable(app.Edit(id).objectName()));
    }
    QVERIFY(!app.Frame().windowIcon().isNull());
  }

  // Template 101 as the form must show it: kind, id, caption and position in dialog units.
  void controls_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("position");
    struct Row {
      const char* kind;
      int id;
      const char* caption;
      QRect position;
    };
    const Row rows[] = {
        {"QLineEdit", 1000, "", {87, 20, 160, 12}},
        {"QPushButton", 1001, "Choose", {257, 20, 50, 14}},
        {"QLineEdit", 1002, "", {87, 47, 160, 12}},
        {"QPushButton", 1003, "Choose", {257, 46, 50, 14}},
        {"QLineEdit", 1004, "", {87, 71, 160, 12}},
        {"QPushButton", 1005, "Choose", {257, 71, 50, 14}},
        {"QLineEdit", 1006, "", {87, 95, 160, 12}},
        {"QPushButton", 1007, "Choose", {257, 95, 50, 14}},
        {"QRadioButton", 1008, "Keep larger p header", {35, 126, 85, 10}},
        {"QRadioButton", 1009, "Keep smaller p header", {130, 126, 85, 10}},
        {"QPushButton", 1011, "Intersect", {257, 115, 50, 14}},
        {"QLineEdit", 1013, "", {88, 201, 160, 12}},
        {"QPushButton", 1014, "Choose", {258, 201, 50, 14}},
        {"QLineEdit", 1017, "", {88, 227, 160, 12}},
        {"QPushButton", 1018, "Choose", {258, 226, 50, 14}},
        {"QLineEdit", 1019, "", {88, 251, 103, 12}},
        {"QPushButton", 1021, "Set New P", {258, 251, 50, 14}},
        {"QPushButton", 1012, "Exit", {258, 354, 50, 14}},
        {"QLabel", -1, "Vantrel Input File1:", {10, 23, 71, 8}},
        {"QLabel", -1, "Vantrel Input File2:", {10, 47, 71, 8}},
        {"QLabel", -1, "Vantrel Output File:", {10, 73, 71, 8}},
        {"QLabel", -1, "Activity Log File:", {10, 98, 71, 8}},
        {"QPlainTextEdit", 1010, "", {12, 324, 235, 75}},
        {"QGroupBox", -1, "Test P Value to Transfer to Output File", {20, 116, 215, 25}},
        {"QGroupBox", -1, "Merge Results", {5, 5, 310, 175}},
        {"QLabel", -1, "Vantrel Input File:", {11, 204, 71, 8}},
        {"QLabel", -1, "Vantrel Output File:", {11, 228, 71, 8}},
        {"QLabel", -1, "New p Value:", {11, 253, 71, 8}},
        {"QGroupBox", -1, "Split Files", {6, 186, 310, 128}},
        {"QPushButton", 1015, "Union", {257, 135, 50, 14}},
        {"QPushButton", 1016, "!Intersect", {258, 162, 50, 14}},
        {"QLineEdit", 1020, "", {73, 284, 54, 12}},
        {"QLabel", -1, "Lower K value:", {13, 286, 54, 8}},
        {"QLineEdit", 1022, "", {191, 284, 54, 12}},
        {"QLabel", -1, "Upper K value:", {133, 286, 52, 8}},
        {"QPushButton", 1023, "Extract K", {259, 284, 50, 14}},
        {"QPushButton", 1024, "Compress", {18, 162, 50, 14}},
        {"QPushButton", 1025, "Expand", {78, 162, 50, 14}},
        {"QPushButton", 1026, "Abort", {138, 162, 50, 14}},
        {"QCheckBox", 1027, "Expand - Do Not normalize output", {90, 145, 144, 10}},
    };
    int index = 0;
    for (const Row& row : rows) {
      QTest::addRow("%02d %d %s", index, row.id, row.caption)
          << index << QString::fromLatin1(row.kind) << row.id << QString::fromLatin1(row.caption)
          << row.position;
      ++index;
    }
    m_expectedControlCount = index;
  }

  void controls() {
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(QRect, position);
    kelvara::app::FormWidget& form = m_app->Form();
    const std::vector<QWidget*>& controls = form.Controls();
    QCOMPARE(int(controls.size()), m_expectedControlCount);
    QWidget* control = controls.at(size_t(index));
    QCOMPARE(control->property(kelvara::app::kControlIdProperty).toInt(), id);
    QVERIFY(control->inherits(qPrintable(kind)));
    QCOMPARE(Caption(*control), caption);
    if (id != -1) QCOMPARE(form.Control(id), control);
    QVERIFY(control->isVisible());

    const kelvara::app::DialogBaseUnits base = form.BaseUnits();
    const QRect expected(Scale(position.x(), base.x, 4), Scale(position.y(), base.y, 8),
                         Scale(position.width(), base.x, 4), Scale(position.height(), base.y, 8));
    QCOMPARE(control->geometry(), expected);
  }

  // The classic base units of MS Sans Serif 8 pt, when fonts-wine supplies the font.
  void baseUnitsOfTheFormFont() {
    kelvara::app::FormWidget& form = m_app->Form();
    if (QFontInfo(form.font()).family() != QStringLiteral("MS Sans Serif")) {
      QSKIP("MS Sans Serif (Debian package fonts-wine) is not installed; the system's sans serif is used");
    }
    QCOMPARE(form.BaseUnits().x, 6);
    QCOMPARE(form.BaseUnits().y, 13);
    QCOMPARE(form.size(), QSize(482, 666));  // 321 by 410 dialog units
  }

  // Tab walks the controls in template order; labels and group boxes take no focus.
  void tabOrderIsTemplateOrder() {
    StartedApp& app = *m_app;
    app.Frame().activateWindow();
    app.Edit(IDC_INFILE1).setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &app.Edit(IDC_INFILE1));
    const QList<int> expected = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1011,
                                 1013, 1014, 1017, 1018, 1019, 1021, 1012, 1010, 1015, 1016,
                                 1020, 1022, 1023, 1024, 1025, 1026, 1027, 1000};
    QList<int> visited = {IDC_INFILE1};
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->property(kelvara::app::kControlIdProperty).toInt();
    }
    QCOMPARE(visited, expected);
  }

  void radioButtonsAreOneExclusiveGroup() {
    StartedApp& app = *m_app;
    QTest::mouseClick(&app.Button(IDC_KEEP_SMALLER_P), Qt::LeftButton);
    QVERIFY(app.Button(IDC_KEEP_SMALLER_P).isChecked());
    QVERIFY(!app.Button(IDC_KEEP_LARGER_P).isChecked());
    QVERIFY(!app.Frame().Services().IsButtonChecked(IDC_KEEP_LARGER_P));
    // The view may clear a radio button of the group outright.
    app.Frame().Services().SetButtonCheck(IDC_KEEP_SMALLER_P, false);
    QVERIFY(!app.Button(IDC_KEEP_SMALLER_P).isChecked());
    QVERIFY(!app.Button(IDC_KEEP_LARGER_P).isChecked());
  }

  // The edits take text beyond Qt's default limit, whether typed, pasted or set by the program.
  void editsHaveNoLengthLimit() {
    StartedApp& app = *m_app;
    const QString longText(70000, QLatin1Char('x'));
    for (int id : {IDC_INFILE1, IDC_OUTFILE, IDC_NEW_P, IDC_UPPER_K}) {
      QLineEdit& edit = app.Edit(id);
      edit.insert(longText);
      QCOMPARE(edit.text().size(), longText.size());
      app.Frame().Services().SetControlText(id, std::string(40000, 'y') + "z");
      QCOMPARE(app.Frame().Services().GetControlText(id).size(), size_t{40001});
    }
  }

  // A file dropped from a file manager onto a path edit puts its full local path there, replacing the
  // text (of several, the first); the other edits and the rest of the form take no files.
  void droppedFilesFillThePathEdits() {
    StartedApp& app = *m_app;
    const auto drop = [](QWidget& target, const QList<QUrl>& urls) {
      QMimeData data;
      data.setUrls(urls);
      const QPoint at(4, 4);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&target, &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&target, &dropped);
      return dropped.isAccepted();
    };
    const QString first = QStringLiteral("/tmp/a folder/\u00e4pfel.txt");
    const QList<QUrl> files = {QUrl::fromLocalFile(first),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/second.txt"))};
    for (int id : {IDC_INFILE1, IDC_INFILE2, IDC_OUTFILE, IDC_LOGFILE, IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE}) {
      QLineEdit& edit = app.Edit(id);
      edit.setText(QStringLiteral("old text"));
      QVERIFY(drop(edit, files));
      QCOMPARE(edit.text(), first);
      QCOMPARE(app.Frame().Services().GetControlText(id), std::string(QFile::encodeName(first).constData()));
    }
    for (int id : {IDC_NEW_P, IDC_LOWER_K, IDC_UPPER_K}) {
      QLineEdit& edit = app.Edit(id);
      edit.setText(QStringLiteral("12"));
      QVERIFY(!drop(edit, files));
      QCOMPARE(edit.text(), QStringLiteral("12"));
    }
    app.Edit(IDC_INFILE1).setText(QStringLiteral("kept"));
    QVERIFY(!drop(app.Form(), files));
    QCOMPARE(app.Edit(IDC_INFILE1).text(), QStringLiteral("kept"));
    // A link that is no local file is no path.
    QVERIFY(!drop(app.Edit(IDC_INFILE1), {QUrl(QStringLiteral("https://example.org/a.txt"))}));
    QCOMPARE(app.Edit(IDC_INFILE1).text(), QStringLiteral("kept"));
  }

  // The log is read-only without scroll bars, and after every update shows its text from the first
  // line, even after the user scrolled it.
  void activityLogShowsItsFirstLine() {
    StartedApp& app = *m_app;
    QPlainTextEdit& log = *app.Form().ActivityLog();
    QVERIFY(log.isReadOnly());
    QCOMPARE(log.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(log.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(log.lineWrapMode(), QPlainTextEdit::NoWrap);

    for (int i = 1; i <= 40; ++i) app.View().AppendLog("line " + std::to_string(i));
    log.verticalScrollBar()->setValue(log.verticalScrollBar()->maximum());
    QVERIFY(log.verticalScrollBar()->value() > 0);
    app.View().AppendLog("line 41");
    QCOMPARE(log.verticalScrollBar()->value(), 0);
    QCOMPARE(log.horizontalScrollBar()->value(), 0);
    QCOMPARE(log.document()->firstBlock().text(), QStringLiteral("Kelvara Build 105"));
    // Lines are separated by CR LF in the view's text and shown one to a line.
    QCOMPARE(log.blockCount(), 42);
    QVERIFY(!log.toPlainText().contains(QLatin1Char('\r')));
    QCOMPARE(app.Frame().Services().GetControlText(IDC_ACTIVITY), app.View().GetActivityText());
  }

  // The box follows the view's log through a new operation, snapshots and rolled-back progress lines,
  // handed over piece by piece; text beyond ASCII is cut where the view cuts it.
  void activityLogFollowsRollbacks() {
    StartedApp& app = *m_app;
    CKelvaraView& view = app.View();
    QPlainTextEdit& log = *app.Form().ActivityLog();
    view.BeginOperation();
    view.AppendLog("Using p=5 from file 1, 5:\xc3\xa9t\xc3\xa9");
    view.TakeLogSnapshot();
    for (uint32_t step = 1; step <= 30; ++step) {
      if (step % 4 == 0) {
        view.LogError("*E* Invalid i64k1 in line 9\xe2\x80\xa6 " + std::to_string(step));
        view.TakeLogSnapshot();
      }
      view.ShowProgress(step, 0, 0);
      QCOMPARE(app.Frame().Services().GetControlText(IDC_ACTIVITY), view.GetActivityText());
    }
    view.LogClosingLine("Merge done, 0 Ks removed File 1, 0 Ks removed file 2");
    QCOMPARE(app.Frame().Services().GetControlText(IDC_ACTIVITY), view.GetActivityText());
    QCOMPARE(log.blockCount(), 1 + 2 * 7 + 1 + 1);
    QCOMPARE(log.verticalScrollBar()->value(), 0);
  }

  // A synchronous operation holds the UI thread; a log line is painted before AppendLog returns, but
  // no more often than the screen shows frames: a line within the same frame waits for the next paint.
  void appendLogPaintsAtOnceOncePerFrame() {
    StartedApp& app = *m_app;
    QWidget* viewport = app.Form().ActivityLog()->viewport();
    QTest::qWait(0);
    PaintCounter counter;
    viewport->installEventFilter(&counter);
    const auto pastOneFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    pastOneFrame();
    app.View().AppendLog("first");
    const int afterFirst = counter.paints;
    QVERIFY(afterFirst >= 1);
    // However fast the lines come, at most one paint a frame (none of the screens here is above 100 Hz).
    QElapsedTimer appending;
    appending.start();
    for (int i = 0; i < 1000; ++i) app.View().AppendLog("in a burst");
    QVERIFY(counter.paints - afterFirst <= appending.elapsed() / 10 + 1);
    pastOneFrame();
    const int beforeLater = counter.paints;
    app.View().AppendLog("a frame later");
    QVERIFY(counter.paints > beforeLater);
    viewport->removeEventFilter(&counter);
  }

  // The initial update shrinks the window around the form, but never grows it.
  void frameFitsTheFormByShrinking() {
    StartedApp& app = *m_app;
    CMainFrame& frame = app.Frame();
    auto* area = qobject_cast<QScrollArea*>(frame.centralWidget());
    QVERIFY(area != nullptr);
    const QSize form = app.Form().size();

    frame.resize(form + QSize(300, 300));
    app.View().OnInitialUpdate();
    QTRY_COMPARE(area->viewport()->size(), form);

    // Too low for the form: only the width shrinks, and the form scrolls vertically.
    frame.resize(form.width() + 300, form.height() / 2);
    const int height = frame.height();
    app.View().OnInitialUpdate();
    QTRY_COMPARE(frame.height(), height);
    QTRY_COMPARE(area->viewport()->width(), form.width());
    QVERIFY(area->verticalScrollBar()->isVisible());
  }

 private:
  static QString Caption(QWidget& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(&control)) return box->title();
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
    return {};
  }

  std::unique_ptr<StartedApp> m_app;
  int m_expectedControlCount = 0;
};

QTEST_MAIN(FormTest)
#include "form_test.moc"
