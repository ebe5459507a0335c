// CKelvaraApp: start-up, the message loop, shutdown, and the application-wide commands New, Open and
// About.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app-win32/kelvara_doc.h"
#include "app-win32/recent_file_list.h"

class CMainFrame;

class CKelvaraApp {
 public:
  explicit CKelvaraApp(HINSTANCE instance);
  ~CKelvaraApp();
  CKelvaraApp(const CKelvaraApp&) = delete;
  CKelvaraApp& operator=(const CKelvaraApp&) = delete;

  // Start-up: reads the recent-file list, creates the frame with its form and view, carries out the
  // command line (a file name is opened as Open would; none means New) and shows the window. False
  // when the command line could not be carried out; the program then ends.
  bool InitInstance(const std::vector<std::wstring>& files);
  // The message loop with the frame's accelerators and the form's keyboard navigation, until the
  // main window has closed. Returns the exit status.
  int Run();
  // Shutdown: writes the recent-file list back to the settings.
  void ExitInstance();

  // New: an untitled document, and the view's initial update again.
  void OnFileNew();
  // Open: a file dialog over all files, then OpenDocumentFile.
  void OnFileOpen();
  // The file is opened and closed without reading; the caption takes its name, it enters the
  // recent-file list, and the view's initial update runs again. On failure a message box, and
  // nothing changes.
  bool OpenDocumentFile(const std::wstring& path);
  // The about box, modal.
  void OnAppAbout();

 private:
  bool OnAppCommand(int command);

  HINSTANCE m_instance;
  HACCEL m_accelerators = nullptr;
  CKelvaraDoc m_doc;
  kelvara::win32::RecentFileList m_recentFiles;
  std::unique_ptr<CMainFrame> m_frame;
};
