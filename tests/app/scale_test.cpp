// The form on a screen of any scale: run once per scale factor or font resolution (QT_SCALE_FACTOR,
// QT_FONT_DPI). The dialog font must be drawn at the size it is measured at, and the controls placed
// by its base units in device pixels.
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "app/dialog_template.h"
#include "app_fixture.h"

using kelvara::testing::StartedApp;

namespace {

// The box around the pixels of `image` that are clearly darker than its background (the top-left one).
QRect InkBox(const QImage& image) {
  const int background = qGray(image.pixel(0, 0));
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < background - 96) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace

class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    kelvara::testing::UseTestSettings();
    m_app = std::make_unique<StartedApp>();
    QVERIFY(m_app->started);
  }
  void cleanupTestCase() { m_app.reset(); }

  // The bitmap face at its native resolution only, with its classic base units; the scalable face
  // elsewhere, with base units in proportion to the resolution.
  void fontAndBaseUnits() {
    kelvara::app::FormWidget& form = m_app->Form();
    const kelvara::app::DialogFontOnScreen& font = form.DialogFont();
    const qreal resolution = form.logicalDpiY() * font.devicePixelRatio / 96.0;
    const QString family = QFontInfo(font.font).family();
    qInfo("scale %.2f, font %s: base units %dx%d", resolution, qPrintable(family), font.base.x, font.base.y);
    QCOMPARE(font.devicePixelRatio, form.devicePixelRatioF());

    const bool hasWineFonts =
        !QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/tahoma.ttf"))
             .isEmpty();
    if (!hasWineFonts) QSKIP("fonts-wine is not installed; the system's sans serif is used at every scale");
    if (qFuzzyCompare(resolution, 1.0)) {
      QCOMPARE(family, QStringLiteral("MS Sans Serif"));
      QCOMPARE(font.base.x, 6);
      QCOMPARE(font.base.y, 13);
    } else {
      QCOMPARE(family, QStringLiteral("Tahoma"));
      QVERIFY2(std::abs(font.base.x - 6 * resolution) <= 1, "width out of proportion");
      QVERIFY2(std::abs(font.base.y - 13 * resolution) <= 1.5, "height out of proportion");
    }
  }

  // Each control's rectangle in device pixels is its template rectangle converted with the base units
  // (within the pixel that the conversion to logical pixels may round away).
  void controlsFollowTheBaseUnits() {
    kelvara::app::FormWidget& form = m_app->Form();
    const kelvara::app::DialogFontOnScreen& font = form.DialogFont();
    const qreal ratio = font.devicePixelRatio;
    const int slack = qFuzzyCompare(ratio, 1.0) ? 0 : 1;
    for (QWidget* control : form.Controls()) {
      if (control->property(kelvara::app::kKeepsOwnSizeProperty).toBool()) continue;
      const QRect expected = kelvara::app::DialogToDevicePixels(
          control->property(kelvara::app::kDialogRectProperty).toRect(), font.base);
      const QRect logical = control->geometry();
      const int edges[][2] = {{int(std::lround(logical.left() * ratio)), expected.left()},
                              {int(std::lround(logical.top() * ratio)), expected.top()},
                              {int(std::lround((logical.right() + 1) * ratio)), expected.right() + 1},
                              {int(std::lround((logical.bottom() + 1) * ratio)), expected.bottom() + 1}};
      for (const auto& edge : edges) {
        QVERIFY2(std::abs(edge[0] - edge[1]) <= slack, qPrintable(control->objectName()));
      }
    }
  }

  // A caption's letters are drawn at the size its font is measured at: the ink of a label is as wide
  // and as tall, in device pixels, as the font says its text is. A bitmap face drawn off its native
  // size keeps small letters while its spacing grows with the scale.
  void captionsAreDrawnAtTheirSize() {
    kelvara::app::FormWidget& form = m_app->Form();
    const qreal ratio = form.DialogFont().devicePixelRatio;
    QLabel* label = nullptr;
    for (QWidget* control : form.Controls()) {
      auto* candidate = qobject_cast<QLabel*>(control);
      if (candidate != nullptr && candidate->text() == QStringLiteral("Vantrel Input File1:"))
        label = candidate;
    }
    QVERIFY(label != nullptr);
    const QImage image = label->grab().toImage();
    const QRect ink = InkBox(image);
    const QRectF said = QFontMetricsF(label->font()).tightBoundingRect(label->text());
    qInfo("ink %dx%d device pixels, font says %.1fx%.1f", ink.width(), ink.height(), said.width() * ratio,
          said.height() * ratio);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(std::abs(ink.width() - said.width() * ratio) <= 0.1 * said.width() * ratio + 2, "ink width");
    QVERIFY2(std::abs(ink.height() - said.height() * ratio) <= 0.15 * said.height() * ratio + 2,
             "ink height");
  }

  // Moved to a screen of another scale and back, the form takes that screen's font and layout.
  void followsTheScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) QSKIP("one screen only (run with the two-screen offscreen configuration)");
    StartedApp& app = *m_app;
    kelvara::app::FormWidget& form = app.Form();
    QWidget& edit = app.Edit(IDC_INFILE1);
    const QRect start = edit.geometry();
    const QRect dialogRect = edit.property(kelvara::app::kDialogRectProperty).toRect();
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
      app.Frame().windowHandle()->setScreen(screen);
      const qreal ratio = screen->devicePixelRatio();
      const kelvara::app::DialogFontOnScreen& font = form.DialogFont();
      QCOMPARE(font.devicePixelRatio, ratio);
      QCOMPARE(form.font(), font.font);
      QCOMPARE(QFontInfo(font.font).family(),
               QString::fromLatin1(qFuzzyCompare(ratio, 1.0) ? "MS Sans Serif" : "Tahoma"));
      QCOMPARE(font.base.x, int(6 * ratio));
      const QRect device = kelvara::app::DialogToDevicePixels(dialogRect, font.base);
      QVERIFY(std::abs((edit.geometry().right() + 1) * ratio - (device.right() + 1)) <= 1);
    }
    app.Frame().windowHandle()->setScreen(screens[0]);
    QCOMPARE(edit.geometry(), start);
  }

 private:
  std::unique_ptr<StartedApp> m_app;
};

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
