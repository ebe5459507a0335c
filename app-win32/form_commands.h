// The form's command map: which handler of the view each button runs.
#pragma once

class CKelvaraView;

namespace kelvara::win32 {

// Runs the handler of button `id` on `view`. False when `id` is no button of the form.
bool RunFormCommand(CKelvaraView& view, int id);

}  // namespace kelvara::win32
