#include "la/settings/SettingsPictures.h"

#include <QtCore/qglobal.h>
#include <mutex>

#include "widgets/WidgetResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterSettingsPictures() { Q_INIT_RESOURCE(settings_pictures); }

void InitSettingsPictures() {
  static std::once_flag once;
  std::call_once(once, RegisterSettingsPictures);
  InitWidgetResources();
}
