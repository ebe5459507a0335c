// The document's New and Open: nothing is ever read or written.
#include "app/kelvara_doc.h"

#include <QFile>
#include <QFileInfo>

void CKelvaraDoc::OnNewDocument() {
  m_strTitle = QStringLiteral("Untitled");
  m_strPathName.clear();
}

bool CKelvaraDoc::OnOpenDocument(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  file.close();
  const QFileInfo info(path);
  m_strPathName = info.absoluteFilePath();
  m_strTitle = info.fileName();
  return true;
}
