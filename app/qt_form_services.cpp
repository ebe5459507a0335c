// Form services over the Qt widgets of the main form.
#include "app/qt_form_services.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <utility>

#include "app/file_dialogs.h"
#include "app/form_widget.h"
#include "form/kelvara_view.h"

namespace kelvara::app {
namespace {

// A posted log line on its way to the UI thread; the event owns the string until the view takes it,
// and Qt deletes undelivered events (and with them their strings) when the receiver goes away.
class LogMessageEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 2);

  explicit LogMessageEvent(std::unique_ptr<std::string> text) : QEvent(kType), m_text(std::move(text)) {}
  std::unique_ptr<std::string> TakeText() { return std::move(m_text); }

 private:
  std::unique_ptr<std::string> m_text;
};

// Strings of the view are byte strings in the system's code page.
QString FromBytes(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}
std::string ToBytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// The log text separates lines with CR LF; the text box wants bare line feeds.
QString ToDisplayText(std::string_view text) {
  QString display = QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
  display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return display;
}

// A Yes/No box has no Cancel, so it must be answered: Escape and closing its window are refused.
// Qt would otherwise take No for the escape button.
class MessageBox : public QMessageBox {
 public:
  MessageBox(bool mustAnswer, QWidget* parent) : QMessageBox(parent), m_mustAnswer(mustAnswer) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (m_mustAnswer && event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (m_mustAnswer) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool m_mustAnswer;
};

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

void ShowOwnerlessBox(const std::string& text, const std::string& caption) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  auto show = [text = FromBytes(text), caption = FromBytes(caption)] {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  // Widgets live on the UI thread only; a worker's box goes there and the worker does not wait for it.
  if (QThread::currentThread() == app->thread()) {
    show();
  } else {
    QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
  }
}

}  // namespace

QtFormServices::QtFormServices(FormWidget& form, QWidget& mainWindow, std::function<void()> fitFrameToForm)
    : DesktopFormServices(std::move(fitFrameToForm)), m_form(form), m_mainWindow(mainWindow) {}

QtFormServices::~QtFormServices() { ShutDown(); }

std::string QtFormServices::GetControlText(int id) {
  QWidget* control = m_form.Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return ToBytes(edit->text());
  if (auto* log = qobject_cast<QPlainTextEdit*>(control)) {
    QString text = log->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToBytes(text);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return ToBytes(button->text());
  return {};
}

void QtFormServices::SetControlText(int id, const std::string& text) {
  QWidget* control = m_form.Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(FromBytes(text));
  } else if (auto* log = qobject_cast<QPlainTextEdit*>(control)) {
    m_logMarks.Clear();
    // setPlainText leaves the caret at the start, so the box shows the text from its first line.
    log->setPlainText(ToDisplayText(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(FromBytes(text));
  }
}

void QtFormServices::UpdateLogText(size_t keep, std::string_view append) {
  QPlainTextEdit* log = m_form.ActivityLog();
  if (log == nullptr) return;
  QTextDocument& document = *log->document();
  // The view keeps either nothing or the log as an earlier update left it: cut back to that mark.
  const int position = static_cast<int>(m_logMarks.CutAt(keep));
  if (position == 0) {
    // setPlainText leaves the caret at the start, so the box shows the text from its first line.
    log->setPlainText(ToDisplayText(append));
  } else {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    if (cursor.position() > position) {
      cursor.setPosition(position, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    cursor.insertText(ToDisplayText(append));
    // Like a text set whole, the box shows the log from its first line.
    log->verticalScrollBar()->setValue(0);
    log->horizontalScrollBar()->setValue(0);
  }
  m_logMarks.Mark(keep + append.size(), static_cast<size_t>(document.characterCount() - 1));
}

void QtFormServices::RepaintControl(int id) {
  QWidget* control = m_form.Control(id);
  if (control == nullptr) return;
  // A synchronous operation holds the UI thread, so the log is painted here and now; but no more often
  // than the screen shows frames: a later line within the same frame is painted with the next one, or
  // by the event loop once the operation returns.
  const qreal refreshRate = control->screen() != nullptr ? control->screen()->refreshRate() : 0;
  const qint64 frameMs = refreshRate >= 1 ? qint64(1000 / refreshRate) : 16;
  auto* area = qobject_cast<QAbstractScrollArea*>(control);
  if (m_sinceLogPainted.isValid() && m_sinceLogPainted.elapsed() < frameMs) {
    control->update();
    if (area != nullptr) area->viewport()->update();
    return;
  }
  // A text box draws its text in its viewport: both are painted.
  control->repaint();
  if (area != nullptr) area->viewport()->repaint();
  m_sinceLogPainted.start();
}

bool QtFormServices::IsButtonChecked(int id) {
  QAbstractButton* button = m_form.Button(id);
  return button != nullptr && button->isChecked();
}

void QtFormServices::SetButtonCheck(int id, bool checked) {
  QAbstractButton* button = m_form.Button(id);
  if (button == nullptr) return;
  QButtonGroup* group = button->group();
  // An exclusive group refuses to clear its checked button; clearing is allowed here, as on a form
  // whose radio buttons are set one by one.
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive && !checked) group->setExclusive(false);
  button->setChecked(checked);
  if (exclusive && !checked) group->setExclusive(true);
}

MessageAnswer QtFormServices::ShowMessageBox(const std::string& text, const std::string& caption,
                                             MessageButtons buttons, MessageIcon icon) {
  MessageBox box(buttons == MessageButtons::YesNo, &m_mainWindow);
  box.setWindowTitle(caption.empty() ? QString::fromLatin1(kApplicationTitle) : FromBytes(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromBytes(text));
  box.setIcon(ToQtIcon(icon));
  if (buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Cancel;
  }
}

std::optional<std::string> QtFormServices::ChooseFile(FileDialogKind kind, const std::string& fieldPath) {
  const QString field = QFile::decodeName(QByteArray::fromStdString(fieldPath));
  const std::optional<QString> path = kind == FileDialogKind::Open ? ChooseOpenPath(&m_mainWindow, field)
                                                                   : ChooseSavePath(&m_mainWindow, field);
  if (!path) return std::nullopt;
  return QFile::encodeName(*path).toStdString();
}

bool QtFormServices::QueueLogMessage(std::unique_ptr<std::string>& text) {
  // Posted events to one receiver arrive in the order posted, on the receiver's (the UI) thread.
  QCoreApplication::postEvent(this, new LogMessageEvent(std::move(text)));
  return true;
}

void QtFormServices::DropQueuedLogMessages() {
  // Removing an event deletes it, and the line with it.
  QCoreApplication::removePostedEvents(this, LogMessageEvent::kType);
}

bool QtFormServices::event(QEvent* event) {
  if (event->type() != LogMessageEvent::kType) return QObject::event(event);
  DeliverLogMessage(static_cast<LogMessageEvent*>(event)->TakeText());
  return true;
}

void QtFormServices::CloseMainWindow() {
  // Queued like a posted close: the button's handler returns before the window goes.
  QMetaObject::invokeMethod(&m_mainWindow, &QWidget::close, Qt::QueuedConnection);
}

void InstallOwnerlessMessageBox() { SetOwnerlessMessageBox(&ShowOwnerlessBox); }

}  // namespace kelvara::app
