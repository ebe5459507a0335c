// The dialog templates of the program: main form 101 and about box 100, as tables of controls in
// template order (which is also the tab order), positioned in dialog units.
#pragma once

#include <span>

namespace kelvara::resources {

// The id of a control that the program never addresses (labels, group boxes).
inline constexpr int IDC_STATIC = -1;
// The id of the about box's OK button: the standard "OK" command. windows.h has it as a macro of the
// same value, which must not rewrite this name where both are seen.
#pragma push_macro("IDOK")
#undef IDOK
inline constexpr int IDOK = 1;
#pragma pop_macro("IDOK")

enum class ControlKind {
  Edit,         // single-line edit with border, scrolls horizontally
  ActivityLog,  // multi-line read-only edit with border, no scroll bars
  PushButton,
  DefPushButton,  // the button that Enter presses
  RadioButton,    // automatic radio button
  CheckBox,       // automatic check box
  Label,          // left-aligned static text
  GroupBox,
  Icon,  // static icon; the rectangle's size is ignored, the icon keeps its own
};

struct ControlTemplate {
  int id;
  const char* name;  // the control's IDC_ name, or "IDC_STATIC"
  ControlKind kind;
  const char* caption;
  int x, y, cx, cy;
};

struct DialogTemplate {
  int id;
  const char* caption;  // empty for the form, which has none
  int cx, cy;
  const char* fontFace;
  int pointSize;
  std::span<const ControlTemplate> controls;
};

// Form template 101, the main form.
const DialogTemplate& MainFormTemplate();
// Dialog template 100, the about box.
const DialogTemplate& AboutBoxTemplate();

}  // namespace kelvara::resources
