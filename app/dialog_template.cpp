// Widgets for the kinds of template control.
#include "app/dialog_template.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <limits>

#include "form/control_ids.h"

namespace kelvara::app {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

// Alt+Backspace undoes, as Ctrl+Z does, whatever keyboard scheme the platform follows; the X11 one
// would delete a character instead. A path edit takes a file dropped on it from a file manager: its full
// local path replaces the text, as Choose would put it there (of several files, the first). The other
// edits refuse dropped files, which would otherwise arrive as the text of their URLs.
class FormLineEdit : public QLineEdit {
 public:
  FormLineEdit(bool takesPaths, QWidget* parent) : QLineEdit(parent), m_takesPaths(takesPaths) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::AltModifier) {
      undo();
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!event->mimeData()->hasUrls()) return QLineEdit::dragEnterEvent(event);
    AnswerFileDrag(*event);
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!event->mimeData()->hasUrls()) return QLineEdit::dragMoveEvent(event);
    AnswerFileDrag(*event);
  }
  void dropEvent(QDropEvent* event) override {
    if (!event->mimeData()->hasUrls()) return QLineEdit::dropEvent(event);
    const QString path = DroppedPath(*event->mimeData());
    if (path.isEmpty()) return event->ignore();
    setText(path);
    setFocus(Qt::OtherFocusReason);
    event->acceptProposedAction();
  }

 private:
  // Files are welcome where a path is.
  void AnswerFileDrag(QDragMoveEvent& event) const {
    if (!DroppedPath(*event.mimeData()).isEmpty()) {
      event.acceptProposedAction();
    } else {
      event.ignore();
    }
  }
  // The local path of the first file dropped, or nothing for an edit that takes no paths.
  QString DroppedPath(const QMimeData& data) const {
    if (!m_takesPaths) return {};
    const QList<QUrl> urls = data.urls();
    return urls.isEmpty() || !urls.front().isLocalFile() ? QString() : urls.front().toLocalFile();
  }

  bool m_takesPaths;
};

// Enter and keypad Enter press the focused button, as Space does. Qt gives Enter to buttons only in
// dialogs, and the form is not one.
class FormPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QWidget* CreateLineEdit(QWidget& parent, bool takesPaths) {
  auto* edit = new FormLineEdit(takesPaths, &parent);
  // The edits take any text; Qt's default limit of 32767 characters would cut long paths short.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QWidget* CreateActivityLog(QWidget& parent) {
  auto* log = new QPlainTextEdit(&parent);
  log->setReadOnly(true);
  // The caret can still move and select, so the log can be read and copied from the keyboard.
  log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  log->setFocusPolicy(Qt::StrongFocus);
  log->setTabChangesFocus(true);
  log->setLineWrapMode(QPlainTextEdit::NoWrap);
  log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  log->setUndoRedoEnabled(false);
  return log;
}

QWidget* CreateLabel(QWidget& parent, const QString& caption) {
  auto* label = new QLabel(caption, &parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QWidget* CreateIcon(QWidget& parent) {
  auto* icon = new QLabel(&parent);
  icon->setPixmap(QPixmap(QStringLiteral(":/icons/kelvara-32.png")));
  return icon;
}

QWidget* CreateControl(const ControlTemplate& control, QWidget& parent) {
  const QString caption = QString::fromLatin1(control.caption);
  switch (control.kind) {
    case ControlKind::Edit: {
      // The six edits that have a Choose button hold paths.
      const int pathEdits[] = {IDC_INFILE1, IDC_INFILE2,      IDC_OUTFILE,
                               IDC_LOGFILE, IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE};
      return CreateLineEdit(
          parent, std::find(std::begin(pathEdits), std::end(pathEdits), control.id) != std::end(pathEdits));
    }
    case ControlKind::ActivityLog:
      return CreateActivityLog(parent);
    case ControlKind::PushButton: {
      auto* button = new FormPushButton(caption, &parent);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::DefPushButton: {
      auto* button = new FormPushButton(caption, &parent);
      button->setDefault(true);
      return button;
    }
    case ControlKind::RadioButton:
      return new QRadioButton(caption, &parent);
    case ControlKind::CheckBox:
      return new QCheckBox(caption, &parent);
    case ControlKind::Label:
      return CreateLabel(parent, caption);
    case ControlKind::GroupBox:
      return new QGroupBox(caption, &parent);
    case ControlKind::Icon:
      return CreateIcon(parent);
  }
  return CreateLabel(parent, caption);
}

}  // namespace

std::vector<QWidget*> CreateTemplateControls(const resources::DialogTemplate& dialog, QWidget& parent) {
  std::vector<QWidget*> controls;
  std::vector<QWidget*> groupBoxes;
  QButtonGroup* radioGroup = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    QWidget* widget = CreateControl(control, parent);
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setProperty(kControlIdProperty, control.id);
    widget->setProperty(kDialogRectProperty, QRect(control.x, control.y, control.cx, control.cy));
    widget->setProperty(kKeepsOwnSizeProperty, control.kind == ControlKind::Icon);

    if (control.kind == ControlKind::RadioButton) {
      if (radioGroup == nullptr) {
        radioGroup = new QButtonGroup(&parent);
        radioGroup->setExclusive(true);
      }
      radioGroup->addButton(static_cast<QRadioButton*>(widget));
    } else {
      radioGroup = nullptr;
    }
    if (control.kind == ControlKind::GroupBox) groupBoxes.push_back(widget);
    controls.push_back(widget);
  }
  // A group box is drawn around the controls it frames; beneath them it cannot take their clicks.
  for (QWidget* box : groupBoxes) box->lower();
  return controls;
}

void LayOutTemplateControls(const std::vector<QWidget*>& controls, const DialogFontOnScreen& font) {
  for (QWidget* control : controls) {
    QRect rect = DialogToPixels(control->property(kDialogRectProperty).toRect(), font);
    if (control->property(kKeepsOwnSizeProperty).toBool()) rect.setSize(control->sizeHint());
    control->setGeometry(rect);
  }
}

}  // namespace kelvara::app
