#include "pa/capture/PaCaptureResources.h"

#include "widgets/WidgetResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPaCapturePictures() { Q_INIT_RESOURCE(pa_capture); }

void InitPaCaptureResources() {
  static std::once_flag once;
  std::call_once(once, RegisterPaCapturePictures);
  InitWidgetResources();
}
