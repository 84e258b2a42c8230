#include "pa/framework/WidgetSources.h"

#include "device/capture/DeviceCapabilities.h"
#include "pa/dialogs/TrademarkNotices.h"
#include "pa/framework/PAProtocolContext.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/dialogs/ZqAbout.h"

void InstallWidgetSources() {
  ProtocolPickerWidget::SetCategorySource(MatchCategoryFlags, CategoryFlagsText);
  ZqAbout::SetTrademarkSource(MipiTrademarkText);
  // Channel boxes name channels by pod on a device with several pods; a
  // device that cannot say how many it has counts as two.
  ZqSpinBox::SetPodCountSource([] { return GetPodCount(CurrentDeviceSlot); });
}
