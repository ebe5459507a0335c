// The form's command map: which handler of the view each button runs.
#pragma once

class CKelvaraView;

namespace kelvara::app {

class FormWidget;

// Connects every button of `form` to its handler on `view`.
void ConnectFormCommands(FormWidget& form, CKelvaraView& view);

}  // namespace kelvara::app
