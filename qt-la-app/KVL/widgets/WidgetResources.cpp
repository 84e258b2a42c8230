#include "widgets/WidgetResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterWidgetIcons() { Q_INIT_RESOURCE(widgets_icons); }

void InitWidgetResources() {
  static std::once_flag once;
  std::call_once(once, RegisterWidgetIcons);
}
