// CKelvaraDoc: the document. It holds no data, only the title the caption shows. New and Open are
// decided here for both desktop programs: the caption, the recent-file list, the view's fresh start,
// and an Open that fails changing nothing.
#pragma once

#include <optional>
#include <string>

class CKelvaraView;

namespace kelvara::shell {

class RecentFileList;

// A file that Open found: its full path and the name the caption shows.
struct OpenedFile {
  std::string pathName;
  std::string title;
};

// What a desktop program does for the document, on its platform.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // Opens and closes `path` without reading anything: the file, or nothing and the system's reason
  // in `error`.
  virtual std::optional<OpenedFile> ProbeFile(const std::string& path, std::string& error) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // A warning box over the frame.
  virtual void ShowWarning(const std::string& text) = 0;
};

// The caption for a document's title: the title, " - " and the application title.
std::string Caption(const std::string& title);

}  // namespace kelvara::shell

class CKelvaraDoc {
 public:
  CKelvaraDoc(kelvara::shell::DocumentHost& host, CKelvaraView& view, kelvara::shell::RecentFileList& recent);

  // New: an untitled document, and the view's initial update again.
  void OnNewDocument();
  // Open: the file is opened and closed without reading; the caption takes its name, it enters the
  // recent-file list, and the view's initial update runs again. On failure a warning, and nothing
  // changes.
  bool OnOpenDocument(const std::string& path);

  const std::string& GetTitle() const { return m_strTitle; }
  const std::string& GetPathName() const { return m_strPathName; }

 private:
  void Show();

  kelvara::shell::DocumentHost& m_host;
  CKelvaraView& m_view;
  kelvara::shell::RecentFileList& m_recent;
  std::string m_strTitle = "Untitled";
  std::string m_strPathName;
};
