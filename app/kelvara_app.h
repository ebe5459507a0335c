// CKelvaraApp: start-up and shutdown, and the application-wide commands New, Open and About.
#pragma once

#include <QStringList>
#include <memory>

#include "app/kelvara_doc.h"
#include "app/recent_file_list.h"

class CMainFrame;

class CKelvaraApp {
 public:
  CKelvaraApp();
  ~CKelvaraApp();
  CKelvaraApp(const CKelvaraApp&) = delete;
  CKelvaraApp& operator=(const CKelvaraApp&) = delete;

  // Start-up: reads the recent-file list, creates the frame with its form and view, carries out the
  // command line (a file name is opened as Open would; none means New) and shows the window. False
  // when the command line could not be carried out; the program then ends.
  bool InitInstance(const QStringList& files);
  // Shutdown: writes the recent-file list back to the settings.
  void ExitInstance();

  // New: an untitled document, and the view's initial update again.
  void OnFileNew();
  // Open: a file dialog over all files, then OpenDocumentFile.
  void OnFileOpen();
  // The file is opened and closed without reading; the caption takes its name, it enters the
  // recent-file list, and the view's initial update runs again. On failure a message box, and
  // nothing changes.
  bool OpenDocumentFile(const QString& path);
  // The about box, modal.
  void OnAppAbout();

  CMainFrame* GetMainFrame() const { return m_frame.get(); }
  const CKelvaraDoc& GetDocument() const { return m_doc; }
  const kelvara::app::RecentFileList& GetRecentFiles() const { return m_recentFiles; }

 private:
  CKelvaraDoc m_doc;
  kelvara::app::RecentFileList m_recentFiles;
  std::unique_ptr<CMainFrame> m_frame;
};
