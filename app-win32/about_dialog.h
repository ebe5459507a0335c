// CAboutDlg: the about box on template 100, modal.
#pragma once

#include <windows.h>

class CAboutDlg {
 public:
  explicit CAboutDlg(HWND owner) : m_owner(owner) {}
  // Shows the box and returns when OK (or Escape, or its close box) has closed it.
  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_owner;
};
