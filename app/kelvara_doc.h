// CKelvaraDoc: the document. It holds no data, only the title the window caption shows.
#pragma once

#include <QString>

class CKelvaraDoc {
 public:
  // New: an untitled document.
  void OnNewDocument();
  // Open: the file is opened and closed without reading anything, and its name becomes the title.
  // On failure the document is unchanged and `error` says why.
  bool OnOpenDocument(const QString& path, QString& error);

  const QString& GetTitle() const { return m_strTitle; }
  const QString& GetPathName() const { return m_strPathName; }

 private:
  QString m_strTitle = QStringLiteral("Untitled");
  QString m_strPathName;
};
