// The program's file dialogs: open an existing file, or name a file to save in an existing folder.
// Each opens in the folder of `fieldPath`, the path in the field it fills, else where the last
// choice of its kind was made.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kelvara::app {

// Titled "Open", all files; only an existing file can be chosen. Nothing when cancelled.
std::optional<QString> ChooseOpenPath(QWidget* parent, const QString& fieldPath = {});
// Titled "Save As", text files first, then all files; the folder must exist, the file need not, and
// no question about overwriting is asked (the operation asks later). Nothing when cancelled.
std::optional<QString> ChooseSavePath(QWidget* parent, const QString& fieldPath = {});

}  // namespace kelvara::app
