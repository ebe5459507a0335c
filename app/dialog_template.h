// Realises a dialog template as child widgets of a Qt widget.
#pragma once

#include <QWidget>
#include <vector>

#include "app/dialog_units.h"
#include "resources/form_template.h"

namespace kelvara::app {

// The name of the dynamic property that carries a control's template id, for lookups and tests.
inline constexpr const char* kControlIdProperty = "controlId";

// Creates every control of `dialog` as a child of `parent`, in template order (so that the focus chain,
// and with it the tab order, is the template order), at its template position converted with `base`.
// Each control's objectName is its IDC_ name and its "controlId" property its id. A run of consecutive
// radio buttons forms one exclusive group. Returns the controls in template order.
std::vector<QWidget*> CreateTemplateControls(const resources::DialogTemplate& dialog, QWidget& parent,
                                             DialogBaseUnits base);

}  // namespace kelvara::app
