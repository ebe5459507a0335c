// The form's buttons connected to the view's handlers.
#include "app/form_commands.h"

#include <QAbstractButton>

#include "app/form_widget.h"
#include "form/form_commands.h"
#include "form/kelvara_view.h"

namespace kelvara::app {

// Looks up each command's button by id and makes its click call the handler on `view`. Ids without
// a button are skipped; `view` must live while clicks can arrive.
void ConnectFormCommands(FormWidget& form, CKelvaraView& view) {
  for (const FormCommand& command : FormCommands()) {
    if (QAbstractButton* button = form.Button(command.id)) {
      QObject::connect(button, &QAbstractButton::clicked, &form,
                       [&view, handler = command.handler] { (view.*handler)(); });
    }
  }
}

}  // namespace kelvara::app
