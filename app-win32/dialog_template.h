// A dialog template table turned into the in-memory DLGTEMPLATEEX that Windows creates dialogs from, so
// that Windows itself lays the controls out in the font's dialog units.
#pragma once

#include <windows.h>

#include <vector>

#include "resources/form_template.h"

namespace kelvara::win32 {

// The window class and style of a control of kind `kind` (without WS_CHILD, WS_VISIBLE, WS_GROUP).
struct ControlClass {
  WORD atom;  // the predefined class: 0x0080 button, 0x0081 edit, 0x0082 static
  DWORD style;
};
ControlClass ClassOf(resources::ControlKind kind);

// The face a dialog of table face `tableFace` is drawn in at `dpi` dots per inch. "MS Sans Serif" is a
// bitmap face whose strikes the system loads for its own density: on any other screen, or where the
// system's density is not 96 dpi, it would be drawn in a strike of the wrong size, so there the dialog
// takes Tahoma, the scalable face drawn to its proportions (the same base units at 96 dpi).
const char* DialogFace(const char* tableFace, UINT dpi);

// The DLGTEMPLATEEX of `dialog` with window style `style` (DS_SETFONT is added), in the face for `dpi`
// (DialogFace); DWORD-aligned, as CreateDialogIndirectParam and DialogBoxIndirectParam need it.
class DialogTemplateBuffer {
 public:
  DialogTemplateBuffer(const resources::DialogTemplate& dialog, DWORD style, UINT dpi);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

 private:
  std::vector<WORD> m_words;
};

}  // namespace kelvara::win32
