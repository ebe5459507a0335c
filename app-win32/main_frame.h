// CMainFrame: the main window. Caption, menu, accelerators and icon, around the form dialog and its
// view; scrolls the form when the window is smaller than it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app-win32/dialog_scaling.h"

class CKelvaraView;

namespace kelvara::win32 {
class Win32FormServices;
}  // namespace kelvara::win32

class CMainFrame {
 public:
  // The application's commands (New, Open, About), which the frame passes on: true when handled.
  using AppCommands = std::function<bool(int command)>;

  // Registers the window class once per process.
  static bool RegisterWindowClass(HINSTANCE instance);

  explicit CMainFrame(AppCommands appCommands);
  ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Creates the window with its form and view, at the default size; not yet shown.
  bool Create(HINSTANCE instance);

  HWND Window() const { return m_window; }
  HWND Form() const { return m_form; }
  CKelvaraView& View() { return *m_view; }

  // Shrinks the window in each direction in which its client area is larger than the form; in a
  // direction in which it is smaller the window keeps its size and the form scrolls.
  void FitToForm();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK FormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  bool CreateForm();
  void OnCommand(int command);
  // The control that had the focus when the window was left (for a message box, a dialog or another
  // program), given it back on return: the form would otherwise focus its first edit, text selected.
  void RememberFocus();
  void RestoreFocus();
  // As in a dialog, the default push button goes with the focus: the focused push button, or none.
  void KeepDefaultWithFocus(HWND focused);
  void OnClose();
  void OnDestroy();
  // Shows the scroll bars the form needs in the client area and places the form at the scroll position.
  void LayoutForm();
  void Scroll(int bar, int code);
  // The window moved to a monitor of density `dpi`: the form is laid out again for it.
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  SIZE FormSize() const;

  AppCommands m_appCommands;
  HWND m_window = nullptr;
  HWND m_form = nullptr;
  // The form's font after a density change (the dialog owns the one it was created with).
  kelvara::win32::UniqueFont m_formFont;
  std::unique_ptr<kelvara::win32::Win32FormServices> m_services;
  std::unique_ptr<CKelvaraView> m_view;
  bool m_inLayout = false;
  HWND m_lastFocus = nullptr;
};
