// The open and save dialogs with the program's filters and rules.
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kelvara::app {
namespace {

// Each filter shows its classic text and carries, in the last parentheses, the pattern Qt matches:
// on this platform "*.*" would hide every name without a dot, which "All Files" must not.
const QString kTextFilesFilter = QStringLiteral("Text Files (*.txt) (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All Files (*.*) (*)");

void ConfigureCommon(QFileDialog& dialog) {
  // Only the display names are shown; the patterns behind them are ours.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
}

}  // namespace

std::optional<QString> ChooseOpenPath(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Open"));
  ConfigureCommon(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({kAllFilesFilter});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> ChooseSavePath(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save As"));
  ConfigureCommon(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({kTextFilesFilter, kAllFilesFilter});
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    // Qt's save dialog accepts a name in a folder that does not exist; this one must not.
    const QFileInfo info(path);
    if (info.absoluteDir().exists()) return QDir::toNativeSeparators(path);
    QMessageBox::warning(parent, dialog.windowTitle(),
                         QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.")
                             .arg(QDir::toNativeSeparators(info.absolutePath())));
  }
}

}  // namespace kelvara::app
