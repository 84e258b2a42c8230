#include "pa/widgets/PaWidgetResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPaWidgetPictures() { Q_INIT_RESOURCE(pa_widgets); }

void InitPaWidgetResources() {
  static std::once_flag once;
  std::call_once(once, RegisterPaWidgetPictures);
}
