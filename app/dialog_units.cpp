// Dialog-unit conversion and the choice of the templates' font.
#include "app/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStandardPaths>
#include <QWidget>
#include <cmath>

namespace kelvara::app {
namespace {

// The resolution at which the bitmap face's 8-point letters are native.
constexpr int kBitmapNativeDpi = 96;

// a * b / c rounded to the nearest integer, as the dialog manager scales positions.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// Registers a font file that fonts-wine installs once per process; true when it is available.
bool LoadWineFont(const char* file) {
  const QString path =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/") + file);
  return !path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0;
}

bool HasFamily(const QString& family) { return QFontDatabase::families().contains(family); }

QFont ScalableDialogFont(int pointSize) {
  static const bool tahoma = LoadWineFont("tahoma.ttf") && HasFamily(QStringLiteral("Tahoma"));
  if (tahoma) return QFont(QStringLiteral("Tahoma"), pointSize);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(pointSize);
  return font;
}

QFont BitmapDialogFont(const char* face, int pointSize) {
  static const bool loaded = LoadWineFont("ms_sans_serif.ttf");
  const QString family = QString::fromLatin1(face);
  return loaded && HasFamily(family) ? QFont(family, pointSize) : ScalableDialogFont(pointSize);
}

// The character height of a scalable face as the dialog manager takes it: the face's Windows ascent
// and descent at the whole-pixel em size, each rounded; 0 when the face does not say. Qt's own line
// height follows the face's typographic metrics, which for Tahoma are a sixth shorter, and would
// squeeze the form's rows against the proportions it has at 96 dpi.
int CharacterHeight(const QFont& font, qreal dotsPerInch) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const qreal unitsPerEm = raw.unitsPerEm();
  if (os2.size() < 78 || unitsPerEm <= 0) return 0;
  const auto u16 = [&os2](int at) { return (uchar(os2[at]) << 8) | uchar(os2[at + 1]); };
  const qreal em = std::lround(font.pointSizeF() * dotsPerInch / 72);
  return int(std::lround(em * u16(74) / unitsPerEm) + std::lround(em * u16(76) / unitsPerEm));
}

int ToLogical(int devicePixels, qreal devicePixelRatio) {
  return int(std::lround(devicePixels / devicePixelRatio));
}

}  // namespace

DialogFontOnScreen DialogFontFor(const char* face, int pointSize, const QWidget& widget) {
  DialogFontOnScreen result;
  result.devicePixelRatio = widget.devicePixelRatioF();
  const qreal dotsPerInch = widget.logicalDpiY() * result.devicePixelRatio;
  const bool native = std::lround(dotsPerInch) == kBitmapNativeDpi;
  result.font = native ? BitmapDialogFont(face, pointSize) : ScalableDialogFont(pointSize);
  result.base = BaseUnitsOf(result.font, result.devicePixelRatio);
  if (!native) {
    const int height = CharacterHeight(result.font, dotsPerInch);
    if (height > 0) result.base.y = height;
  }
  return result;
}

DialogBaseUnits BaseUnitsOf(const QFont& font, qreal devicePixelRatio) {
  const QFontMetricsF metrics(font);
  const int alphabet = int(std::lround(
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) *
      devicePixelRatio));
  // Measured rather than taken from the font: the bitmap MS Sans Serif's own average width is wrong.
  return {(alphabet / 26 + 1) / 2, int(std::lround(metrics.height() * devicePixelRatio))};
}

QRect DialogToDevicePixels(const QRect& dialogUnits, DialogBaseUnits base) {
  return {MulDiv(dialogUnits.x(), base.x, 4), MulDiv(dialogUnits.y(), base.y, 8),
          MulDiv(dialogUnits.width(), base.x, 4), MulDiv(dialogUnits.height(), base.y, 8)};
}

QRect DialogToPixels(const QRect& dialogUnits, const DialogFontOnScreen& font) {
  // Edges rather than sizes are rounded, so that no edge strays more than half a logical pixel.
  const QRect device = DialogToDevicePixels(dialogUnits, font.base);
  const qreal ratio = font.devicePixelRatio;
  const QPoint topLeft(ToLogical(device.x(), ratio), ToLogical(device.y(), ratio));
  const QPoint end(ToLogical(device.x() + device.width(), ratio),
                   ToLogical(device.y() + device.height(), ratio));
  return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QSize DialogToPixels(const QSize& dialogUnits, const DialogFontOnScreen& font) {
  return DialogToPixels(QRect(QPoint(0, 0), dialogUnits), font).size();
}

}  // namespace kelvara::app
