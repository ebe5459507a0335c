// Dialog units: the font the templates are laid out in, and the conversion of template positions to
// pixels.
#pragma once

#include <QFont>
#include <QRect>

namespace kelvara::app {

// The pixel size of one character cell of a dialog font: a horizontal dialog unit is a quarter of
// `x`, a vertical one an eighth of `y`.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

// The base units of `font`: its average width over A-Z and a-z, rounded as the classic dialog manager
// rounds it, and its character height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// A template rectangle (left, top, width, height in dialog units) in pixels.
QRect DialogToPixels(const QRect& dialogUnits, DialogBaseUnits base);
QSize DialogToPixels(const QSize& dialogUnits, DialogBaseUnits base);

// The templates' font, "MS Sans Serif" at `pointSize`: loaded from the metric-compatible copy that
// fonts-wine installs outside fontconfig's path, or the system's sans serif when that is missing.
QFont DialogFont(const char* face, int pointSize);

}  // namespace kelvara::app
