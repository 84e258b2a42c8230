#include "trigger/can/CAN_TrigObj.h"

#include <cstring>

#include "trigger/can/CAN_TrigObjWidget.h"
#include "trigger/can/CanTriggerLayout.h"

using namespace CanTriggerLayout;

CAN_TrigObj::CAN_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new CAN_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

CAN_TrigObj::~CAN_TrigObj() = default;

CAN_TrigObjWidget* CAN_TrigObj::Editor() const { return static_cast<CAN_TrigObjWidget*>(editor()); }

uint16_t CAN_TrigObj::ModeCode(uint8_t mode) {
  switch (mode) {
    case 1:
      return 0x6000;
    case 2:
      return 0x8000;
    case 3:
      return 0xA000;
    case 4:
      return 0xE000;
    default:
      return 0x2000;
  }
}

bool CAN_TrigObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int i = index();
  if (!r || i < 0 || i >= kConditionCount) return true;
  uint8_t* s = r->bytes + kSlots + kSlotSize * i;
  uint8_t* rec = r->bytes;
  s[0] &= uint8_t(~0x03);
  uint16_t w = LeBytes::Get16(s + kSlotW);
  uint64_t q = LeBytes::Get64(s + kSlotQ);
  constexpr uint64_t kExt = 0x3FFFFull;
  if (encode) {
    if (CAN_TrigObjWidget* e = Editor()) e->SaveToObject();
    w = uint16_t((w & ~0x7FFu) | (idValue & 0x7FFu));
    q = (q & ~0x7FFull) | (idMask & 0x7FFu);
    q = (q & ~(kExt << 40)) | ((uint64_t(idMask >> 11) & kExt) << 40);
    q = (q & ~(kExt << 16)) | ((uint64_t(idValue >> 11) & kExt) << 16);
    q = (q & ~(0x3Full << 58)) | (uint64_t(dataOffset & 0x3F) << 58);
    std::memcpy(s + kSlotDataMask, dataMask, 8);
    std::memcpy(s + kSlotDataValue, dataValue, 8);
    rec[kModes + i] = trigMode;
    w = uint16_t((w & 0x1FFFu) | ModeCode(trigMode));
    LeBytes::Put16(s + kSlotW, w);
    LeBytes::Put64(s + kSlotQ, q);
    const uint8_t bit = uint8_t(1u << i);
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | bit) : (rec[kEnabledConditions] & ~bit));
    return true;
  }
  dataOffset = uint8_t(q >> 58);
  idMask = uint32_t(q & 0x7FF) | (uint32_t((q >> 40) & kExt) << 11);
  idValue = uint32_t(w & 0x7FF) | (uint32_t((q >> 16) & kExt) << 11);
  std::memcpy(dataMask, s + kSlotDataMask, 8);
  std::memcpy(dataValue, s + kSlotDataValue, 8);
  trigMode = rec[kModes + i];
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void CAN_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void CAN_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void CAN_TrigObj::ResetValue() {
  if (CAN_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void CAN_TrigObj::UpdateEditor() {
  if (CAN_TrigObjWidget* w = Editor()) w->LoadFromObject();
}
