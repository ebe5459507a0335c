// Answers the modal windows that the program opens while a test drives it: message boxes are recorded
// and answered from a queue, file dialogs are recorded and given a path (or cancelled), and any other
// dialog is handed to a callback. It polls from a timer, which keeps running inside modal loops.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kelvara::testing {

class ModalDriver : public QObject {
 public:
  struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent;
  };
  struct FileDialog {
    QString title;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    QStringList shownFilters;  // as the filter box lists them
    bool confirmsOverwrite;
    QString directory;  // the folder it opened in
    bool columnsFit;    // the detail view shows every column whole, without scrolling sideways
  };

  ModalDriver() {
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(5);
  }

  // The answers to the next message boxes, in order; a box with no answer queued gets its escape
  // button (OK for an OK box), or No if it has none (a Yes/No box).
  void AnswerBoxes(std::initializer_list<QMessageBox::StandardButton> answers) {
    m_boxAnswers.insert(m_boxAnswers.end(), answers);
  }
  // The paths chosen in the next file dialogs, in order; an empty path (or none queued) cancels.
  void ChooseFiles(std::initializer_list<QString> paths) { m_fileAnswers.insert(m_fileAnswers.end(), paths); }
  // Called with each message box before it is answered; the box may still be open afterwards.
  void OnBox(std::function<void(QMessageBox&)> handler) { m_onBox = std::move(handler); }
  // Called with any other modal dialog; it must close it.
  void OnOtherDialog(std::function<void(QDialog&)> handler) { m_otherDialog = std::move(handler); }

  std::vector<Box> boxes;
  std::vector<FileDialog> fileDialogs;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      AnswerBox(*box);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      AnswerFileDialog(*dialog);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      if (m_otherDialog) {
        m_otherDialog(*dialog);
      } else {
        dialog->reject();
      }
    }
  }

  void AnswerBox(QMessageBox& box) {
    boxes.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons(), box.parentWidget()});
    if (m_onBox) m_onBox(box);
    QAbstractButton* button = box.escapeButton();
    if (button == nullptr) button = box.button(QMessageBox::No);
    if (!m_boxAnswers.empty()) {
      button = box.button(m_boxAnswers.front());
      m_boxAnswers.pop_front();
    }
    if (button == nullptr) button = box.buttons().value(0);
    button->click();
  }

  void AnswerFileDialog(QFileDialog& dialog) {
    QStringList shown;
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    }
    fileDialogs.push_back({dialog.windowTitle(), dialog.acceptMode(), dialog.fileMode(), shown,
                           !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                           dialog.directory().absolutePath(), ColumnsFit(dialog)});
    QString path;
    if (!m_fileAnswers.empty()) {
      path = m_fileAnswers.front();
      m_fileAnswers.pop_front();
    }
    if (path.isEmpty()) {
      dialog.reject();
      return;
    }
    // Typed into the file name box, as a user would type a full path.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name->setText(path);
    } else {
      dialog.selectFile(path);
    }
    static_cast<QDialog&>(dialog).accept();  // public in QDialog, dispatched to the file dialog
    // A path the dialog refuses leaves it open; cancel rather than poll it forever.
    if (dialog.isVisible() && QApplication::activeModalWidget() == &dialog) dialog.reject();
  }

  static bool ColumnsFit(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr || !tree->isVisible()) return false;
    const QHeaderView* header = tree->header();
    for (int i = 0; i < header->count(); ++i) {
      if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i)) return false;
    }
    return header->length() <= tree->viewport()->width();
  }

  QTimer m_timer;
  std::deque<QMessageBox::StandardButton> m_boxAnswers;
  std::deque<QString> m_fileAnswers;
  std::function<void(QMessageBox&)> m_onBox;
  std::function<void(QDialog&)> m_otherDialog;
};

}  // namespace kelvara::testing
