// Builds the main form from its template.
#include "app/form_widget.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/dialog_template.h"
#include "form/control_ids.h"
#include "resources/form_template.h"

namespace kelvara::app {

FormWidget::FormWidget(QWidget* parent) : QWidget(parent) {
  const resources::DialogTemplate& form = resources::MainFormTemplate();
  setObjectName(QStringLiteral("IDD_MAIN_FORM"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  m_allControls = CreateTemplateControls(form, *this);
  FollowScreen();
  for (QWidget* control : m_allControls) {
    const int id = control->property(kControlIdProperty).toInt();
    if (id != resources::IDC_STATIC) m_controls[id] = control;
  }
}

bool FormWidget::event(QEvent* event) {
  // A window moved to a screen of another scale: its letters would otherwise be drawn at a size the
  // font was not chosen for.
  if (event->type() == QEvent::ScreenChangeInternal) FollowScreen();
  return QWidget::event(event);
}

void FormWidget::FollowScreen() {
  const resources::DialogTemplate& form = resources::MainFormTemplate();
  m_font = DialogFontFor(form.fontFace, form.pointSize, *this);
  setFont(m_font.font);
  setFixedSize(DialogToPixels(QSize(form.cx, form.cy), m_font));
  LayOutTemplateControls(m_allControls, m_font);
}

QWidget* FormWidget::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

QAbstractButton* FormWidget::Button(int id) const { return qobject_cast<QAbstractButton*>(Control(id)); }

QLineEdit* FormWidget::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QPlainTextEdit* FormWidget::ActivityLog() const {
  return qobject_cast<QPlainTextEdit*>(Control(IDC_ACTIVITY));
}

}  // namespace kelvara::app
