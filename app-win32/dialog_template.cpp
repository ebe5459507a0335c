// Writing a DLGTEMPLATEEX: the header, the font, then one DLGITEMTEMPLATEEX per control.
#include "app-win32/dialog_template.h"

#include <string>
#include <string_view>

#include "app-win32/resource.h"
#include "form/control_ids.h"
#include "os/win32/utf16.h"

namespace kelvara::win32 {
namespace {

using resources::ControlKind;

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

class Writer {
 public:
  explicit Writer(std::vector<WORD>& words) : m_words(words) {}
  void Word(WORD value) { m_words.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Text(const char* utf8) {
    for (wchar_t c : os::win32::Wide(utf8 != nullptr ? utf8 : "")) Word(static_cast<WORD>(c));
    Word(0);
  }
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  // Each item starts on a DWORD boundary.
  void AlignDword() {
    if (m_words.size() % 2 != 0) Word(0);
  }

 private:
  std::vector<WORD>& m_words;
};

}  // namespace

ControlClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
      return {kEditAtom, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP};
    case ControlKind::ActivityLog:
      return {kEditAtom, ES_LEFT | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_BORDER |
                             WS_TABSTOP};
    // Buttons say when they take the focus (BN_SETFOCUS), so that the default button can follow it.
    case ControlKind::PushButton:
      return {kButtonAtom, BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP};
    case ControlKind::DefPushButton:
      return {kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP};
    case ControlKind::RadioButton:
      return {kButtonAtom, BS_AUTORADIOBUTTON | BS_NOTIFY | WS_TABSTOP};
    case ControlKind::CheckBox:
      return {kButtonAtom, BS_AUTOCHECKBOX | BS_NOTIFY | WS_TABSTOP};
    case ControlKind::Label:
      return {kStaticAtom, SS_LEFT};
    case ControlKind::GroupBox:
      return {kButtonAtom, BS_GROUPBOX};
    case ControlKind::Icon:
      return {kStaticAtom, SS_ICON};
  }
  return {kStaticAtom, SS_LEFT};
}

const char* DialogFace(const char* tableFace, UINT dpi) {
  const bool bitmapStrikes = dpi == USER_DEFAULT_SCREEN_DPI && GetDpiForSystem() == USER_DEFAULT_SCREEN_DPI;
  if (!bitmapStrikes && std::string_view(tableFace) == "MS Sans Serif") return "Tahoma";
  return tableFace;
}

DialogTemplateBuffer::DialogTemplateBuffer(const resources::DialogTemplate& dialog, DWORD style, UINT dpi) {
  Writer out(m_words);
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended template
  out.Dword(0);      // helpID
  out.Dword(0);      // exStyle
  out.Dword(style | DS_SETFONT);
  out.Word(static_cast<WORD>(dialog.controls.size()));
  out.Word(0);  // x, y: the owner places the dialog
  out.Word(0);
  out.Word(static_cast<WORD>(dialog.cx));
  out.Word(static_cast<WORD>(dialog.cy));
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(dialog.caption);
  out.Word(static_cast<WORD>(dialog.pointSize));
  out.Word(FW_NORMAL);
  out.Word(0);  // italic and character set (bytes)
  out.Text(DialogFace(dialog.fontFace, dpi));

  bool previousIsRadio = false;
  for (const resources::ControlTemplate& control : dialog.controls) {
    const bool isRadio = control.kind == ControlKind::RadioButton;
    const ControlClass cls = ClassOf(control.kind);
    // A run of radio buttons is one group: only its first starts a group, and every other control
    // starts its own, which also ends the run before it.
    const DWORD group = isRadio && previousIsRadio ? 0 : WS_GROUP;
    previousIsRadio = isRadio;

    out.AlignDword();
    out.Dword(0);  // helpID
    out.Dword(0);  // exStyle
    out.Dword(WS_CHILD | WS_VISIBLE | group | cls.style);
    out.Word(static_cast<WORD>(control.x));
    out.Word(static_cast<WORD>(control.y));
    out.Word(static_cast<WORD>(control.cx));
    out.Word(static_cast<WORD>(control.cy));
    out.Dword(static_cast<DWORD>(static_cast<WORD>(control.id)));  // IDC_STATIC becomes 0xFFFF
    out.Ordinal(cls.atom);
    if (control.kind == ControlKind::Icon) {
      out.Ordinal(IDR_MAINFRAME);
    } else {
      out.Text(control.caption);
    }
    out.Word(0);  // no creation data
  }
}

}  // namespace kelvara::win32
