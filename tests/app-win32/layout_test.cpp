// The program's dialogs created in-process from the control tables: Windows places every control where
// the table says, in the dialog units of the dialog's own font, at every screen density.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app-win32/dialog_scaling.h"
#include "app-win32/dialog_template.h"
#include "app-win32/main_frame.h"
#include "form/control_ids.h"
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
    const kelvara::win32::DialogTemplateBuffer buffer(GetParam().dialog(), GetParam().style,
                                                      GetDpiForSystem());
    dialog = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), buffer.Get(), parent,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (dialog != nullptr) DestroyWindow(dialog);
    if (parent != nullptr) DestroyWindow(parent);
  }

  std::vector<kelvara::win32::UniqueFont> fonts;  // outlive the dialog, whose controls use them
  HWND parent = nullptr;
  HWND dialog = nullptr;
};

// Every control of `dialog`, made from `table`, sits at its table rectangle in base units `base`, in
// the table's order, class, id and caption, and draws in `font` where one is given.
void ExpectTableLayout(HWND dialog, const DialogTemplate& table, SIZE base, HFONT font = nullptr) {
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, MulDiv(table.cx, base.cx, 4));
  EXPECT_EQ(client.bottom, MulDiv(table.cy, base.cy, 8));

  // The children come in creation order, which is the table's.
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const kelvara::resources::ControlTemplate& c : table.controls) {
    SCOPED_TRACE(std::string(c.name) + " \"" + c.caption + "\"");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassName(control), ExpectedClass(c.kind));
    if (c.id != kelvara::resources::IDC_STATIC) {
      EXPECT_EQ(GetDlgCtrlID(control), c.id);
    }
    if (font != nullptr && c.kind != ControlKind::Icon) {  // an icon draws no text
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), font);
    }
    RECT actual{};
    GetWindowRect(control, &actual);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, MulDiv(c.x, base.cx, 4));
    EXPECT_EQ(actual.top, MulDiv(c.y, base.cy, 8));
    if (c.kind != ControlKind::Icon) {  // an icon keeps its own size
      EXPECT_EQ(actual.right - actual.left, MulDiv(c.cx, base.cx, 4));
      EXPECT_EQ(actual.bottom - actual.top, MulDiv(c.cy, base.cy, 8));
      wchar_t text[128] = {};
      GetWindowTextW(control, text, 128);
      EXPECT_EQ(kelvara::os::win32::Utf8(text, wcslen(text)), c.caption);
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
  EXPECT_EQ(control, nullptr) << "more controls than the table has";
}

// The height in pixels of the ink in `rect` of `dc`: the rows that differ from `background`.
int InkHeight(HDC dc, const RECT& rect, COLORREF background) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < rect.bottom; ++y) {
    for (int x = 0; x < rect.right; ++x) {
      if (GetPixel(dc, x, y) != background) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

// The ink height of what `control` paints, and of its text drawn in `reference` (a face at a size)
// in a box as large.
struct Ink {
  int painted;
  int reference;
};
Ink MeasureInk(HWND control, HFONT reference) {
  RECT rect{};
  GetClientRect(control, &rect);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom * 2);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  RECT all{0, 0, rect.right, rect.bottom * 2};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  Ink ink{InkHeight(dc, rect, background), 0};

  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  wchar_t text[128] = {};
  const int length = GetWindowTextW(control, text, 128);
  HGDIOBJ previousFont = SelectObject(dc, reference);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text, length, &all, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
  ink.reference = InkHeight(dc, all, background);
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

// The first label of `dialog` is drawn as tall as the dialog's face at its point size draws it at
// `dpi`: a face with no strike for the density draws a smaller one.
void ExpectCaptionInkOfTheFontSize(HWND dialog, const DialogTemplate& table, UINT dpi) {
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const kelvara::resources::ControlTemplate& c : table.controls) {
    if (c.kind == ControlKind::Label) break;
    control = GetWindow(control, GW_HWNDNEXT);
  }
  ASSERT_NE(control, nullptr);
  LOGFONTW face{};
  face.lfHeight = -MulDiv(table.pointSize, static_cast<int>(dpi), 72);
  const std::wstring name = kelvara::os::win32::Wide(kelvara::win32::DialogFace(table.fontFace, dpi));
  lstrcpynW(face.lfFaceName, name.c_str(), LF_FACESIZE);
  HFONT reference = CreateFontIndirectW(&face);
  const Ink ink = MeasureInk(control, reference);
  DeleteObject(reference);
  std::printf("  caption ink %d px, the face at %d px: %d px\n", ink.painted,
              static_cast<int>(-face.lfHeight), ink.reference);
  EXPECT_EQ(ink.painted, ink.reference);
  EXPECT_GE(ink.painted, 0.6 * -face.lfHeight);
}

// The font the dialog manager chose and its base units, as MapDialogRect has them.
SIZE MappedBaseUnits(HWND dialog) {
  RECT units{0, 0, 4, 8};  // four horizontal and eight vertical dialog units
  EXPECT_TRUE(MapDialogRect(dialog, &units));
  return {units.right, units.bottom};
}

TEST_P(LayoutTest, EveryControlSitsAtItsTableRectangleInDialogUnits) {
  const DialogTemplate& table = GetParam().dialog();
  const UINT dpi = GetDpiForWindow(dialog);
  const SIZE base = MappedBaseUnits(dialog);
  std::printf("%s: %s, base units %ldx%ld at %u dpi\n", GetParam().name,
              kelvara::win32::DialogFace(table.fontFace, dpi), base.cx, base.cy, dpi);

  // Its font is the table's, or its scalable match away from 96 dpi, and grows with the resolution:
  // the base units of 96 dpi, 6x13, scaled (the height within a pixel, as the face's own rounding
  // takes it).
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
  EXPECT_EQ(kelvara::os::win32::Utf8(face.lfFaceName, wcslen(face.lfFaceName)),
            kelvara::win32::DialogFace(table.fontFace, dpi));
  EXPECT_NEAR(base.cx, 6.0 * dpi / 96, 0.5);
  EXPECT_NEAR(base.cy, 13.0 * dpi / 96, 1.0);
  // The program's own reckoning of base units, used when it lays a dialog out again, is the system's.
  const SIZE reckoned = kelvara::win32::DialogBaseUnits(font);
  EXPECT_EQ(reckoned.cx, base.cx);
  EXPECT_EQ(reckoned.cy, base.cy);

  ExpectTableLayout(dialog, table, base);
  ExpectCaptionInkOfTheFontSize(dialog, table, dpi);
}

// A window moved to a monitor of another density lays its dialogs out again: the face and size of
// that density, every control at its table rectangle in the new font's base units, and back.
TEST_P(LayoutTest, LaidOutAgainForEveryDensity) {
  const DialogTemplate& table = GetParam().dialog();
  for (const UINT dpi : {192u, 144u, 96u, GetDpiForWindow(dialog)}) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    fonts.push_back(kelvara::win32::CreateDialogFont(table, dpi));
    const HFONT font = fonts.back().get();
    ASSERT_NE(font, nullptr);
    const SIZE client = kelvara::win32::RelayoutDialog(dialog, table, font);
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const SIZE base = kelvara::win32::DialogBaseUnits(font);
    std::printf("%s relaid out: base units %ldx%ld at %u dpi\n", GetParam().name, base.cx, base.cy, dpi);
    EXPECT_NEAR(base.cx, 6.0 * dpi / 96, 0.5);
    EXPECT_NEAR(base.cy, 13.0 * dpi / 96, 1.0);
    ExpectTableLayout(dialog, table, base, font);
    ExpectCaptionInkOfTheFontSize(dialog, table, dpi);
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, LayoutTest,
                         ::testing::Values(LayoutCase{"MainForm", &kelvara::resources::MainFormTemplate,
                                                      WS_CHILD},
                                           LayoutCase{"AboutBox", &kelvara::resources::AboutBoxTemplate,
                                                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's window told that it now shows on a monitor of twice the density: the form takes that
// density's font and layout, and the window the rectangle the system suggests.
TEST(MainFrameTest, MovedToADenserMonitorLaysTheFormOutAgain) {
  ASSERT_TRUE(CMainFrame::RegisterWindowClass(GetModuleHandleW(nullptr)));
  CMainFrame frame([](int) { return false; });
  ASSERT_TRUE(frame.Create(GetModuleHandleW(nullptr)));
  const UINT dpi = 2 * GetDpiForWindow(frame.Window());
  RECT suggested{40, 30, 40 + 900, 30 + 700};  // within the smallest test screen, which bounds a window
  SendMessageW(frame.Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

  RECT window{};
  GetWindowRect(frame.Window(), &window);
  EXPECT_EQ(window.left, suggested.left);
  EXPECT_EQ(window.top, suggested.top);
  EXPECT_EQ(window.right, suggested.right);
  EXPECT_EQ(window.bottom, suggested.bottom);

  const DialogTemplate& table = kelvara::resources::MainFormTemplate();
  const auto font = reinterpret_cast<HFONT>(SendDlgItemMessageW(frame.Form(), IDC_INFILE1, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
  EXPECT_EQ(kelvara::os::win32::Utf8(face.lfFaceName, wcslen(face.lfFaceName)),
            kelvara::win32::DialogFace(table.fontFace, dpi));
  EXPECT_EQ(face.lfHeight, -MulDiv(table.pointSize, static_cast<int>(dpi), 72));
  const SIZE base = kelvara::win32::DialogBaseUnits(font);
  EXPECT_NEAR(base.cx, 6.0 * dpi / 96, 0.5);
  EXPECT_NEAR(base.cy, 13.0 * dpi / 96, 1.0);
  ExpectTableLayout(frame.Form(), table, base, font);
}

}  // namespace
