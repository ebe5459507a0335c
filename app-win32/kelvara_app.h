// CKelvaraApp: start-up, the message loop, shutdown, and the application-wide commands New, Open and
// About. What New and Open do is the document's (shell/document.h); here is how Win32 opens a file and
// shows a warning.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/document.h"
#include "shell/recent_file_list.h"

class CMainFrame;

class CKelvaraApp : private kelvara::shell::DocumentHost {
 public:
  explicit CKelvaraApp(HINSTANCE instance);
  ~CKelvaraApp() override;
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

  void OnFileNew();
  // Open: a file dialog over all files, then OpenDocumentFile.
  void OnFileOpen();
  bool OpenDocumentFile(const std::wstring& path);
  // The about box, modal.
  void OnAppAbout();

 private:
  bool OnAppCommand(int command);
  std::optional<kelvara::shell::OpenedFile> ProbeFile(const std::string& path, std::string& error) override;
  void SetCaption(const std::string& caption) override;
  void ShowWarning(const std::string& text) override;

  HINSTANCE m_instance;
  HACCEL m_accelerators = nullptr;
  kelvara::shell::RecentFileList m_recentFiles;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<CKelvaraDoc> m_doc;
};
