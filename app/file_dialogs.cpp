// The open and save dialogs with the program's filters and rules.
#include "app/file_dialogs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "shell/dialog_folder.h"

namespace kelvara::app {
namespace {

// Each filter shows its classic text and carries, in the last parentheses, the pattern Qt matches:
// on this platform "*.*" would hide every name without a dot, which "All Files" must not.
const QString kTextFilesFilter = QStringLiteral("Text Files (*.txt) (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All Files (*.*) (*)");

// The folder of the file last chosen in an open dialog and in a save dialog, for this run: the next
// dialog of the same kind opens there, as the system dialogs do.
QString& LastFolder(QFileDialog::AcceptMode mode) {
  static QString open;
  static QString save;
  return mode == QFileDialog::AcceptOpen ? open : save;
}

std::filesystem::path NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void ConfigureCommon(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& fieldPath) {
  dialog.setAcceptMode(mode);
  // Only the display names are shown; the patterns behind them are ours.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const std::filesystem::path folder =
      shell::DialogStartFolder(NativePath(fieldPath), NativePath(LastFolder(mode)));
  if (!folder.empty()) dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder.string())));
  // Wide and tall enough for the name, size, type and date columns and a screenful of names, in the
  // dialog's own font, so that nothing is cut at any scale.
  const QFontMetrics metrics(dialog.font());
  dialog.resize(std::max(dialog.width(), 110 * metrics.averageCharWidth()),
                std::max(dialog.height(), 30 * metrics.lineSpacing()));
  // Qt sizes the detail columns for their usual contents; a header wider than that ("Date Modified")
  // would be cut.
  if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    for (int i = 0; i < header->count(); ++i)
      header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
  }
}

QString Chosen(const QFileDialog& dialog, const QString& path) {
  LastFolder(dialog.acceptMode()) = QFileInfo(path).absolutePath();
  return QDir::toNativeSeparators(path);
}

}  // namespace

std::optional<QString> ChooseOpenPath(QWidget* parent, const QString& fieldPath) {
  QFileDialog dialog(parent, QStringLiteral("Open"));
  ConfigureCommon(dialog, QFileDialog::AcceptOpen, fieldPath);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({kAllFilesFilter});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog, dialog.selectedFiles().constFirst());
}

std::optional<QString> ChooseSavePath(QWidget* parent, const QString& fieldPath) {
  QFileDialog dialog(parent, QStringLiteral("Save As"));
  ConfigureCommon(dialog, QFileDialog::AcceptSave, fieldPath);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({kTextFilesFilter, kAllFilesFilter});
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    // Qt's save dialog accepts a name in a folder that does not exist; this one must not.
    const QFileInfo info(path);
    if (info.absoluteDir().exists()) return Chosen(dialog, path);
    QMessageBox::warning(parent, dialog.windowTitle(),
                         QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.")
                             .arg(QDir::toNativeSeparators(info.absolutePath())));
  }
}

}  // namespace kelvara::app
