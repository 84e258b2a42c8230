#include "trigger/clauseui/TriggerResources.h"

#include <QtCore/qglobal.h>
#include <mutex>

#include "widgets/WidgetResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterTriggerIcons() {
  Q_INIT_RESOURCE(trigger_icons);
  Q_INIT_RESOURCE(clause_samples);
}

void InitTriggerResources() {
  static std::once_flag once;
  std::call_once(once, RegisterTriggerIcons);
  InitWidgetResources();
}
