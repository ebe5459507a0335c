// The application icon from the compiled resources.
#include "app/app_icon.h"

namespace kelvara::app {

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 256}) icon.addFile(QStringLiteral(":/icons/kelvara-%1.png").arg(size));
  return icon;
}

}  // namespace kelvara::app
