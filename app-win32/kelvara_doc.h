// CKelvaraDoc: the document. It holds no data, only the title the window caption shows.
#pragma once

#include <string>

class CKelvaraDoc {
 public:
  // New: an untitled document.
  void OnNewDocument();
  // Open: the file is opened and closed without reading anything, and its name becomes the title.
  // On failure the document is unchanged and `error` holds the system's text.
  bool OnOpenDocument(const std::wstring& path, std::wstring& error);

  const std::wstring& GetTitle() const { return m_strTitle; }
  const std::wstring& GetPathName() const { return m_strPathName; }

 private:
  std::wstring m_strTitle = L"Untitled";
  std::wstring m_strPathName;
};
