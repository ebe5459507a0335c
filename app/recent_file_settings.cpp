// Storing the recent-file list: one settings group, a value per entry.
#include "app/recent_file_settings.h"

#include <QSettings>
#include <string>
#include <vector>

#include "shell/recent_file_list.h"

namespace kelvara::app {
namespace {

// Moves a shell::RecentFileList to and from a QSettings group; the list class supplies the group
// name, the key names and the number of slots. Reading collects the raw strings and hands them to
// Load in one go, writing goes through Entries, and paths cross as UTF-8 both ways.
QString EntryKey(size_t index) { return QString::fromStdString(shell::RecentFileList::EntryName(index)); }

}  // namespace

void ReadRecentFiles(QSettings& settings, shell::RecentFileList& list) {
  std::vector<std::string> stored;
  settings.beginGroup(QString::fromLatin1(shell::RecentFileList::kSection));
  // An absent slot is passed on as an empty string, so positions in `stored` match slot numbers.
  for (size_t i = 0; i < shell::RecentFileList::kMaxEntries; ++i)
    stored.push_back(settings.value(EntryKey(i)).toString().toStdString());
  settings.endGroup();
  list.Load(stored);
}

void WriteRecentFiles(QSettings& settings, const shell::RecentFileList& list) {
  const std::vector<std::string>& entries = list.Entries();
  settings.beginGroup(QString::fromLatin1(shell::RecentFileList::kSection));
  for (size_t i = 0; i < shell::RecentFileList::kMaxEntries; ++i) {
    if (i < entries.size()) {
      settings.setValue(EntryKey(i), QString::fromStdString(entries[i]));
    } else {
      // Clears a value left by an earlier, longer list.
      settings.remove(EntryKey(i));
    }
  }
  settings.endGroup();
}

}  // namespace kelvara::app
