// The recent-file list: the only thing the program keeps in its settings.
#pragma once

#include <QStringList>

class QSettings;

namespace kelvara::app {

class RecentFileList {
 public:
  static constexpr int kMaxEntries = 4;

  // Puts `path` first, removing an earlier entry of the same path and the oldest beyond the limit.
  void Add(const QString& path);
  const QStringList& Entries() const { return m_entries; }

  // Section "Recent File List", entries "File1" to "File4".
  void ReadFrom(QSettings& settings);
  void WriteTo(QSettings& settings) const;

 private:
  QStringList m_entries;
};

}  // namespace kelvara::app
