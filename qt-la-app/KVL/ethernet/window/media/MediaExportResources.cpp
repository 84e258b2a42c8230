#include "ethernet/window/media/MediaExportResources.h"

#include <QtCore/qglobal.h>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterMediaExportIcons() { Q_INIT_RESOURCE(media_export_icons); }

void InitMediaExportResources() {
  static std::once_flag once;
  std::call_once(once, RegisterMediaExportIcons);
}
