#include "trigger/hidoveri2c/HIDoverI2C_TrigObj.h"

#include <algorithm>
#include <cstring>

#include "trigger/hidoveri2c/HIDoverI2C_TrigObjWidget.h"
#include "trigger/i2c/I2CTriggerLayout.h"

using namespace I2CTriggerLayout;

HIDoverI2C_TrigObj::HIDoverI2C_TrigObj(int ownerState, int index)
    : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new HIDoverI2C_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

HIDoverI2C_TrigObj::~HIDoverI2C_TrigObj() = default;

HIDoverI2C_TrigObjWidget* HIDoverI2C_TrigObj::Editor() const {
  return static_cast<HIDoverI2C_TrigObjWidget*>(editor());
}

bool HIDoverI2C_TrigObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int i = index();
  if (!r || i < 0 || i >= kConditionCount) return true;
  uint8_t* b = r->bytes + kConditions + kConditionSize * i;
  uint8_t* rec = r->bytes;
  if (encode) {
    if (HIDoverI2C_TrigObjWidget* w = Editor()) w->SaveToObject();
    b[0] = uint8_t((b[0] & ~0x63) | (headerCount & 3));
    b[7] = uint8_t((b[7] & 0x88) | ((ackCare & 7) << 4) | (ackValue & 7));
    b[17] = uint8_t((tBitCare << 4) | (tBitValue & 0x0F));
    std::memcpy(b + 1, headerValue, 3);
    std::memcpy(b + 4, headerMask, 3);
    int n = 0;
    for (int k = 0; k < 4; ++k)
      if (dataMask[k]) n = k + 1;
    // The compared bytes are right-aligned, the last in byte 12.
    const int s = n >= 1 && n <= 3 ? 4 - n : 0;
    std::memset(b + 9, 0, 8);
    std::memcpy(b + 9 + s, dataValue, size_t(4 - s));
    std::memcpy(b + 13 + s, dataMask, size_t(4 - s));
    b[0] = uint8_t((b[0] & 0x7F) | (fixedOffset ? 0x80 : 0));
    b[8] = uint8_t(std::min(255, offset + n));
    rec[kAddressModeOffset + i] = addressMode;
    rec[kDescriptorOffset + i] = descriptorIndex;
    rec[kOffsetOffset + i] = offset;
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | (1u << i)) : (rec[kEnabledConditions] & ~(1u << i)));
    return true;
  }
  b[0] &= uint8_t(~0x60);
  headerCount = b[0] & 3;
  fixedOffset = (b[0] & 0x80) != 0;
  ackValue = b[7] & 7;
  ackCare = (b[7] >> 4) & 7;
  tBitValue = b[17] & 0x0F;
  tBitCare = b[17] >> 4;
  std::memcpy(headerValue, b + 1, 3);
  std::memcpy(headerMask, b + 4, 3);
  std::memcpy(dataValue, b + 9, 4);
  std::memcpy(dataMask, b + 13, 4);
  offset = rec[kOffsetOffset + i];
  addressMode = rec[kAddressModeOffset + i];
  descriptorIndex = rec[kDescriptorOffset + i];
  const int n = int(b[8]) - int(offset);
  if (n >= 1 && n <= 3) {
    uint8_t v[4] = {}, m[4] = {};
    std::memcpy(v, b + 9 + 4 - n, size_t(n));
    std::memcpy(m, b + 13 + 4 - n, size_t(n));
    std::memcpy(dataValue, v, 4);
    std::memcpy(dataMask, m, 4);
  }
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void HIDoverI2C_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void HIDoverI2C_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void HIDoverI2C_TrigObj::ResetValue() {
  if (HIDoverI2C_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void HIDoverI2C_TrigObj::UpdateEditor() {
  if (HIDoverI2C_TrigObjWidget* w = Editor()) w->LoadFromObject();
}
