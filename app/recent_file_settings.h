// The recent-file list in the Qt settings store.
#pragma once

class QSettings;

namespace kelvara::shell {
class RecentFileList;
}  // namespace kelvara::shell

namespace kelvara::app {

void ReadRecentFiles(QSettings& settings, shell::RecentFileList& list);
void WriteRecentFiles(QSettings& settings, const shell::RecentFileList& list);

}  // namespace kelvara::app
