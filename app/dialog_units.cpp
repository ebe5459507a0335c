// Dialog-unit conversion and the loading of the templates' font.
#include "app/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStandardPaths>

namespace kelvara::app {
namespace {

// a * b / c rounded to the nearest integer, as the dialog manager scales positions.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// Registers the fonts-wine copy of "MS Sans Serif" once per process; true when it is available.
bool LoadWineSansSerif() {
  static const bool loaded = [] {
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
    return !path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0;
  }();
  return loaded;
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Measured rather than taken from the font: the bitmap MS Sans Serif's own average width is wrong.
  return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect DialogToPixels(const QRect& dialogUnits, DialogBaseUnits base) {
  return {MulDiv(dialogUnits.x(), base.x, 4), MulDiv(dialogUnits.y(), base.y, 8),
          MulDiv(dialogUnits.width(), base.x, 4), MulDiv(dialogUnits.height(), base.y, 8)};
}

QSize DialogToPixels(const QSize& dialogUnits, DialogBaseUnits base) {
  return {MulDiv(dialogUnits.width(), base.x, 4), MulDiv(dialogUnits.height(), base.y, 8)};
}

QFont DialogFont(const char* face, int pointSize) {
  const QString family = QString::fromLatin1(face);
  if (LoadWineSansSerif() && QFontDatabase::families().contains(family)) {
    return QFont(family, pointSize);
  }
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace kelvara::app
