#include "pa/dialogs/PaDialogResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPaDialogPictures() { Q_INIT_RESOURCE(pa_dialogs); }

void InitPaDialogResources() {
  static std::once_flag once;
  std::call_once(once, RegisterPaDialogPictures);
}
