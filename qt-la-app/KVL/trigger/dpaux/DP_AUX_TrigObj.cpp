#include "trigger/dpaux/DP_AUX_TrigObj.h"

#include <algorithm>
#include <cstring>

#include "trigger/dpaux/DP_AUX_TrigObjWidget.h"
#include "trigger/dpaux/DpAuxLayout.h"
#include "trigger/record/LaTrigRecord.h"

using namespace DpAuxLayout;

DP_AUX_TrigObj::DP_AUX_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new DP_AUX_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

DP_AUX_TrigObj::~DP_AUX_TrigObj() = default;

DP_AUX_TrigObjWidget* DP_AUX_TrigObj::Editor() const { return static_cast<DP_AUX_TrigObjWidget*>(editor()); }

bool DP_AUX_TrigObj::ConvertObj(bool encode, LaTrigRecord* record) {
  const int i = index();
  if (!record || i < 0 || i >= kConditionCount) return true;
  uint8_t* rec = record->bytes;
  uint8_t* b = rec + kConditions + kConditionSize * i;
  if (encode) {
    if (DP_AUX_TrigObjWidget* w = Editor()) w->SaveToObject();
    const int length = std::clamp(compareLength, 0, kPatternBytes);
    b[1] = uint8_t(length | (reply ? 0x20 : 0) | (passThrough6 ? 0x40 : 0) | (passThrough7 ? 0x80 : 0));
    b[0] = uint8_t((b[0] & 0xFE) | (i2cReply ? 1 : 0));
    std::memcpy(b + 2, value, kPatternBytes);
    std::memcpy(b + 2 + kPatternBytes, mask, kPatternBytes);
    LeBytes::Put16(rec + kConditionFlags + 2 * i, conditionFlags);
    const uint8_t bit = uint8_t(1u << i);
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | bit) : (rec[kEnabledConditions] & ~bit));
    return true;
  }
  compareLength = b[1] & 0x1F;
  i2cReply = b[0] & 1;
  reply = b[1] & 0x20;
  passThrough6 = b[1] & 0x40;
  passThrough7 = b[1] & 0x80;
  std::memcpy(value, b + 2, kPatternBytes);
  std::memcpy(mask, b + 2 + kPatternBytes, kPatternBytes);
  conditionFlags = LeBytes::Get16(rec + kConditionFlags + 2 * i);
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void DP_AUX_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void DP_AUX_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void DP_AUX_TrigObj::ResetValue() {
  if (DP_AUX_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void DP_AUX_TrigObj::UpdateEditor() {
  if (DP_AUX_TrigObjWidget* w = Editor()) w->LoadFromObject();
}
