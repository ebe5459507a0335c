// The about box: the application's icon, its version text and OK.
#include "app/about_dialog.h"

#include <QAbstractButton>

#include "app/dialog_template.h"
#include "app/dialog_units.h"
#include "resources/form_template.h"

using kelvara::app::CreateTemplateControls;
using kelvara::app::DialogFontFor;
using kelvara::app::DialogToPixels;
using kelvara::app::kControlIdProperty;

// Builds a fixed-size dialog from the about box template: the font is chosen first, since it sets
// the scale by which dialog units become pixels for both the window and its controls.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const kelvara::resources::DialogTemplate& about = kelvara::resources::AboutBoxTemplate();
  setObjectName(QStringLiteral("IDD_ABOUTBOX"));
  setWindowTitle(QString::fromLatin1(about.caption));
  const kelvara::app::DialogFontOnScreen font = DialogFontFor(about.fontFace, about.pointSize, *this);
  setFont(font.font);
  setFixedSize(DialogToPixels(QSize(about.cx, about.cy), font));

  // Creation stores each control's template rectangle as a property, which the layout then reads.
  const std::vector<QWidget*> controls = CreateTemplateControls(about, *this);
  kelvara::app::LayOutTemplateControls(controls, font);
  for (QWidget* control : controls) {
    // Only the control with the OK id closes the dialog; the cast below relies on it being a
    // button.
    if (control->property(kControlIdProperty).toInt() != kelvara::resources::IDOK) continue;
    connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this, &QDialog::accept);
  }
}
