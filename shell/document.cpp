// The document's New and Open: nothing is ever read or written.
#include "shell/document.h"

#include "form/form_services.h"
#include "form/kelvara_view.h"
#include "shell/recent_file_list.h"

namespace kelvara::shell {

// New and Open both set the title and path first, then end in Show, which sends the caption to the
// host and restarts the view.
std::string Caption(const std::string& title) { return title + " - " + kApplicationTitle; }

}  // namespace kelvara::shell

CKelvaraDoc::CKelvaraDoc(kelvara::shell::DocumentHost& host, CKelvaraView& view,
                         kelvara::shell::RecentFileList& recent)
    : m_host(host), m_view(view), m_recent(recent) {}

void CKelvaraDoc::OnNewDocument() {
  // New starts the view afresh, which a run still writing its log must not see.
  if (m_view.RefusedWhileBusy()) return;
  m_strTitle = "Untitled";
  m_strPathName.clear();
  Show();
}

bool CKelvaraDoc::OnOpenDocument(const std::string& path) {
  std::string error;
  std::optional<kelvara::shell::OpenedFile> file = m_host.ProbeFile(path, error);
  // No member has been touched yet, so returning here keeps the old title, path and list.
  if (!file) {
    m_host.ShowWarning("Failed to open document.\n" + path + "\n" + error);
    return false;
  }
  m_strPathName = std::move(file->pathName);
  m_strTitle = std::move(file->title);
  // Uses the member because file->pathName was moved from above.
  m_recent.Add(m_strPathName);
  Show();
  return true;
}

void CKelvaraDoc::Show() {
  m_host.SetCaption(kelvara::shell::Caption(m_strTitle));
  m_view.OnInitialUpdate();
}
