// Keeping and storing the recent-file list.
#include "app/recent_file_list.h"

#include <QSettings>

namespace kelvara::app {
namespace {

// Keeps the paths in memory, newest first, and moves them to and from one QSettings group. Slots
// count from 0 and keys from 1, so the newest path is stored as File1.
const QString kSection = QStringLiteral("Recent File List");
QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

void RecentFileList::Add(const QString& path) {
  m_entries.removeAll(path);
  m_entries.prepend(path);
  while (m_entries.size() > kMaxEntries) m_entries.removeLast();
}

void RecentFileList::ReadFrom(QSettings& settings) {
  m_entries.clear();
  settings.beginGroup(kSection);
  for (int i = 0; i < kMaxEntries; ++i) {
    const QString path = settings.value(EntryKey(i)).toString();
    // Empty slots and repeats are skipped and the rest close up: A, empty, A, B loads as A, B.
    if (!path.isEmpty() && !m_entries.contains(path)) m_entries.append(path);
  }
  settings.endGroup();
}

void RecentFileList::WriteTo(QSettings& settings) const {
  settings.beginGroup(kSection);
  for (int i = 0; i < kMaxEntries; ++i) {
    if (i < m_entries.size()) {
      settings.setValue(EntryKey(i), m_entries.at(i));
    } else {
      // Without this a shorter list would leave old paths in the higher slots for the next read.
      settings.remove(EntryKey(i));
    }
  }
  settings.endGroup();
}

}  // namespace kelvara::app
