// The form's buttons wired to the command map.
#pragma once

class CKelvaraView;

namespace kelvara::app {

class FormWidget;

// Connects every button of `form` to its handler on `view`.
void ConnectFormCommands(FormWidget& form, CKelvaraView& view);

}  // namespace kelvara::app
