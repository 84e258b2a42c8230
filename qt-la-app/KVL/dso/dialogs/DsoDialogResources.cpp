#include "dso/dialogs/DsoDialogResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

#include "widgets/WidgetResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterDsoIcons() { Q_INIT_RESOURCE(dso_icons); }

void InitDsoDialogResources() {
  static std::once_flag once;
  std::call_once(once, RegisterDsoIcons);
  InitWidgetResources();
}
