// Dialog units: the font the templates are laid out in, and the conversion of template positions to
// pixels.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace kelvara::app {

// The size of one character cell of a dialog font in device pixels: a horizontal dialog unit is a
// quarter of `x`, a vertical one an eighth of `y`.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

// A template's font as drawn on one screen: the font, its base units there, and the screen's ratio of
// device pixels to the logical pixels that widget geometry is given in.
struct DialogFontOnScreen {
  QFont font;
  DialogBaseUnits base;
  qreal devicePixelRatio = 1;
};

// The templates' font, `face` at `pointSize`, for the screen `widget` is on. "MS Sans Serif" is a
// bitmap font: it is used where its 8-point face is native, at 96 device pixels an inch; drawn at any
// other size its letters would keep their size while their spacing grew. Elsewhere the scalable
// Tahoma that comes with it takes its place, the face whose proportions it was drawn to match (same
// base units at 96 dpi). Both come from the copies fonts-wine installs outside fontconfig's path; when
// they are missing, the system's sans serif is used.
DialogFontOnScreen DialogFontFor(const char* face, int pointSize, const QWidget& widget);

// The base units of `font` on a screen of `devicePixelRatio`: its average width over A-Z and a-z in
// device pixels, rounded as the classic dialog manager rounds it, and its character height.
DialogBaseUnits BaseUnitsOf(const QFont& font, qreal devicePixelRatio = 1);

// A template rectangle (left, top, width, height in dialog units) in logical pixels: converted in
// device pixels, where the base units were measured, then divided by the screen's ratio.
QRect DialogToPixels(const QRect& dialogUnits, const DialogFontOnScreen& font);
QSize DialogToPixels(const QSize& dialogUnits, const DialogFontOnScreen& font);

// The same conversion in device pixels alone.
QRect DialogToDevicePixels(const QRect& dialogUnits, DialogBaseUnits base);

}  // namespace kelvara::app
