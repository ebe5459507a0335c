// Realises a dialog template as child widgets of a Qt widget.
#pragma once

#include <QWidget>
#include <vector>

#include "app/dialog_units.h"
#include "resources/form_template.h"

namespace kelvara::app {

// The name of the dynamic property that carries a control's template id, for lookups and tests.
inline constexpr const char* kControlIdProperty = "controlId";
// The name of the property that carries a control's template rectangle, in dialog units.
inline constexpr const char* kDialogRectProperty = "dialogRect";
// The name of the property set on controls that keep their own size (icons) wherever they are placed.
inline constexpr const char* kKeepsOwnSizeProperty = "keepsOwnSize";

// Creates every control of `dialog` as a child of `parent`, in template order (so that the focus chain,
// and with it the tab order, is the template order), to be placed by LayOutTemplateControls.
// Each control's objectName is its IDC_ name, its "controlId" property its id and its "dialogRect"
// property its template rectangle. A run of consecutive radio buttons forms one exclusive group.
// Returns the controls in template order.
std::vector<QWidget*> CreateTemplateControls(const resources::DialogTemplate& dialog, QWidget& parent);

// Places controls made by CreateTemplateControls at their template positions converted for a font on
// a screen; again when the window moves to a screen of another scale.
void LayOutTemplateControls(const std::vector<QWidget*>& controls, const DialogFontOnScreen& font);

}  // namespace kelvara::app
