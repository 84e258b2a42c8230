#include "trigger/protocol/ProtocolTriggerPageKinds.h"

#include "trigger/bissc/BissC_Trigger.h"
#include "trigger/can/CAN_Trigger.h"
#include "trigger/dali/DALI_Trigger.h"
#include "trigger/dpaux/DP_AUX_Trigger.h"
#include "trigger/hidoveri2c/HIDoverI2C_Trigger.h"
#include "trigger/i2c/I2C_Trigger.h"
#include "trigger/i2s/I2S_Trigger.h"
#include "trigger/i3c/I3C_Trigger.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/xbaset1s/XBaseT1S_Trigger.h"

void RegisterProtocolTriggerPages() {
  ProtocolTriggerPages::Register(I2C_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    return new I2C_Trigger(r, nullptr, channels, parent);
  });
  ProtocolTriggerPages::Register(I3C_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    auto* page = new I3C_Trigger(r, nullptr, channels, parent);
    page->SetNoticeVisible(parent != nullptr);
    return page;
  });
  ProtocolTriggerPages::Register(HIDoverI2C_Trigger::kKind,
                                 [](LaTrigRecord* r, int channels, QWidget* parent) {
                                   return new HIDoverI2C_Trigger(r, nullptr, channels, parent);
                                 });
  ProtocolTriggerPages::Register(XBaseT1S_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    return new XBaseT1S_Trigger(r, nullptr, channels, parent);
  });
  ProtocolTriggerPages::Register(DP_AUX_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    return new DP_AUX_Trigger(r, nullptr, channels, parent);
  });
  ProtocolTriggerPages::Register(BissC_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    return new BissC_Trigger(r, nullptr, channels, parent);
  });
  ProtocolTriggerPages::Register(CAN_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    return new CAN_Trigger(r, nullptr, channels, parent);
  });
  ProtocolTriggerPages::Register(DALI_Trigger::kKind, [](LaTrigRecord* r, int channels, QWidget* parent) {
    auto* page = new DALI_Trigger(r, nullptr, channels, parent);
    page->setWindowTitle(QString("DALI ") + QObject::tr("Trigger Settings"));
    return page;
  });
  ProtocolTriggerPages::RegisterSimple(
      I2S_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) { return new I2S_Trigger(r, 0, channels, parent); });
}
