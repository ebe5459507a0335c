// The program's dialogs created in-process from the control tables: Windows places every control where
// the table says, in the dialog units of the dialog's own font.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app-win32/dialog_template.h"
#include "os/win32/utf16.h"
#include "resources/form_template.h"

namespace {

using kelvara::resources::ControlKind;
using kelvara::resources::DialogTemplate;

struct LayoutCase {
  const char* name;
  const DialogTemplate& (*dialog)();
  DWORD style;  // as the program creates it
};

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

const wchar_t* ExpectedClass(ControlKind kind) {
  switch (kelvara::win32::ClassOf(kind).atom) {
    case 0x0080:
      return L"Button";
    case 0x0081:
      return L"Edit";
    default:
      return L"Static";
  }
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    // The form is a child: give it a parent, never shown.
    parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    const kelvara::win32::DialogTemplateBuffer buffer(GetParam().dialog(), GetParam().style);
    dialog = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), buffer.Get(), parent,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (dialog != nullptr) DestroyWindow(dialog);
    if (parent != nullptr) DestroyWindow(parent);
  }

  HWND parent = nullptr;
  HWND dialog = nullptr;
};

TEST_P(LayoutTest, EveryControlSitsAtItsTableRectangleInDialogUnits) {
  const DialogTemplate& table = GetParam().dialog();

  // The dialog's own base units: four horizontal and eight vertical dialog units.
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  const int baseX = units.right;
  const int baseY = units.bottom;

  // Its font is the table's.
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
  EXPECT_EQ(kelvara::os::win32::Utf8(face.lfFaceName, wcslen(face.lfFaceName)), table.fontFace);

  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, MulDiv(table.cx, baseX, 4));
  EXPECT_EQ(client.bottom, MulDiv(table.cy, baseY, 8));

  // The children come in creation order, which is the table's.
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const kelvara::resources::ControlTemplate& c : table.controls) {
    SCOPED_TRACE(std::string(c.name) + " \"" + c.caption + "\"");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassName(control), ExpectedClass(c.kind));
    if (c.id != kelvara::resources::IDC_STATIC) {
      EXPECT_EQ(GetDlgCtrlID(control), c.id);
    }

    RECT mapped{c.x, c.y, c.cx, c.cy};  // position and size, each mapped on its own axis
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped.left, MulDiv(c.x, baseX, 4));
    EXPECT_EQ(mapped.top, MulDiv(c.y, baseY, 8));
    EXPECT_EQ(mapped.right, MulDiv(c.cx, baseX, 4));
    EXPECT_EQ(mapped.bottom, MulDiv(c.cy, baseY, 8));

    RECT actual{};
    GetWindowRect(control, &actual);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, mapped.left);
    EXPECT_EQ(actual.top, mapped.top);
    if (c.kind != ControlKind::Icon) {  // an icon keeps its own size
      EXPECT_EQ(actual.right - actual.left, mapped.right);
      EXPECT_EQ(actual.bottom - actual.top, mapped.bottom);
      wchar_t text[128] = {};
      GetWindowTextW(control, text, 128);
      EXPECT_EQ(kelvara::os::win32::Utf8(text, wcslen(text)), c.caption);
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
  EXPECT_EQ(control, nullptr) << "more controls than the table has";
}

INSTANTIATE_TEST_SUITE_P(Templates, LayoutTest,
                         ::testing::Values(LayoutCase{"MainForm", &kelvara::resources::MainFormTemplate,
                                                      WS_CHILD},
                                           LayoutCase{"AboutBox", &kelvara::resources::AboutBoxTemplate,
                                                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
