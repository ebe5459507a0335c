// The form's command map: which handler of the view each button of the form runs. Every front end
// routes its buttons through it.
#pragma once

#include <span>

class CKelvaraView;

namespace kelvara {

struct FormCommand {
  int id;
  void (CKelvaraView::*handler)();
};

// Every button of the form that runs a handler of the view.
std::span<const FormCommand> FormCommands();

// Runs the handler of button `id` on `view`. False when `id` is no such button.
bool RunFormCommand(CKelvaraView& view, int id);

}  // namespace kelvara
