// A dialog laid out again for another screen density. A window that moves to a monitor of another
// density gets WM_DPICHANGED; its dialogs must then take the font of that density and place every
// control where the table says in the new font's base units, as the dialog manager did when it created
// them.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "resources/form_template.h"

namespace kelvara::win32 {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The font the dialog manager makes for `dialog` at `dpi`: the face DialogFace chooses, at the table's
// point size.
UniqueFont CreateDialogFont(const resources::DialogTemplate& dialog, UINT dpi);

// The base units of `font` as the dialog manager takes them: the average width of the Latin letters
// and the cell height (four horizontal and eight vertical dialog units).
SIZE DialogBaseUnits(HFONT font);

// Gives every control of `window`, created from `dialog`, the font `font` and its table rectangle in
// that font's base units. Returns the size of the dialog's client area in those units.
SIZE RelayoutDialog(HWND window, const resources::DialogTemplate& dialog, HFONT font);

// Stops the system's own rescaling of `window` (a dialog of a per-monitor aware program) on a density
// change: it keeps the table's face, which has no strike for other densities. The dialog's owner
// relays it out instead. Nothing on systems without it.
void DisableSystemDialogScaling(HWND window);

}  // namespace kelvara::win32
