// CKelvaraApp: start-up and shutdown, and the application-wide commands New, Open and About. What New
// and Open do is the document's (shell/document.h); here is how Qt opens a file and shows a warning.
#pragma once

#include <QStringList>
#include <memory>

#include "shell/document.h"
#include "shell/recent_file_list.h"

class CMainFrame;

class CKelvaraApp : private kelvara::shell::DocumentHost {
 public:
  CKelvaraApp();
  ~CKelvaraApp() override;
  CKelvaraApp(const CKelvaraApp&) = delete;
  CKelvaraApp& operator=(const CKelvaraApp&) = delete;

  // Start-up: reads the recent-file list, creates the frame with its form and view, carries out the
  // command line (a file name is opened as Open would; none means New) and shows the window. False
  // when the command line could not be carried out; the program then ends.
  bool InitInstance(const QStringList& files);
  // Shutdown: writes the recent-file list back to the settings.
  void ExitInstance();

  void OnFileNew();
  // Open: a file dialog over all files, then OpenDocumentFile.
  void OnFileOpen();
  bool OpenDocumentFile(const QString& path);
  // The about box, modal.
  void OnAppAbout();

  CMainFrame* GetMainFrame() const { return m_frame.get(); }
  QStringList RecentFiles() const;

 private:
  std::optional<kelvara::shell::OpenedFile> ProbeFile(const std::string& path, std::string& error) override;
  void SetCaption(const std::string& caption) override;
  void ShowWarning(const std::string& text) override;

  kelvara::shell::RecentFileList m_recentFiles;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<CKelvaraDoc> m_doc;
};
