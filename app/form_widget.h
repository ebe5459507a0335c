// The main form (template 101) as a Qt widget: its controls, looked up by id.
#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "app/dialog_units.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace kelvara::app {

class FormWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FormWidget(QWidget* parent = nullptr);

  // The control with template id `id`, or null when the form has none.
  QWidget* Control(int id) const;
  QAbstractButton* Button(int id) const;
  QLineEdit* Edit(int id) const;
  QPlainTextEdit* ActivityLog() const;
  // Every control of the template, labels and group boxes included, in template order.
  const std::vector<QWidget*>& Controls() const { return m_allControls; }

  // The form's font and its base units in device pixels on the form's screen.
  const DialogFontOnScreen& DialogFont() const { return m_font; }
  DialogBaseUnits BaseUnits() const { return m_font.base; }

 protected:
  bool event(QEvent* event) override;

 private:
  // Takes the font and the layout for the screen the form is on now.
  void FollowScreen();

  DialogFontOnScreen m_font;
  std::vector<QWidget*> m_allControls;
  std::map<int, QWidget*> m_controls;
};

}  // namespace kelvara::app
