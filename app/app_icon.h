// Icon 128, the application's icon, in all the sizes the resources hold.
#pragma once

#include <QIcon>

namespace kelvara::app {

QIcon ApplicationIcon();

}  // namespace kelvara::app
