#include "trigger/bissc/BissC_TrigObj.h"

#include <cstring>

#include "trigger/bissc/BissCLayout.h"
#include "trigger/bissc/BissC_TrigObjWidget.h"
#include "trigger/record/LaTrigRecord.h"

using namespace BissCLayout;

BissC_TrigObj::BissC_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new BissC_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

BissC_TrigObj::~BissC_TrigObj() = default;

BissC_TrigObjWidget* BissC_TrigObj::Editor() const { return static_cast<BissC_TrigObjWidget*>(editor()); }

bool BissC_TrigObj::ConvertObj(bool encode, LaTrigRecord* record) {
  const int i = index();
  if (!record || i < 0 || i >= kConditionCount) return true;
  uint8_t* rec = record->bytes;
  uint8_t* b = rec + kConditions + kConditionSize * i;
  b[0] &= 0x3F;
  if (encode) {
    if (BissC_TrigObjWidget* w = Editor()) w->SaveToObject();
    b[8] = uint8_t((b[8] & 0x70) | (bypassOn ? 0x80 : 0) | (dataCount & 0x0F));
    b[7] = bypassOn ? bypassCount : 0;
    const uint16_t mask = uint16_t((LeBytes::Get16(b + 3) & 0x7C00) | (controlMask & 0x3FF) |
                                   (controlTypeCompared ? 0x8000 : 0));
    const uint16_t value =
        uint16_t((LeBytes::Get16(b + 1) & 0x7C00) | (controlValue & 0x3FF) | (controlType ? 0x8000 : 0));
    LeBytes::Put16(b + 3, mask);
    LeBytes::Put16(b + 1, value);
    b[5] = idlValue;
    b[6] = idlMask;
    std::memcpy(b + 9, dataValue, 8);
    std::memcpy(b + 17, dataMask, 8);
    rec[kDataType] = dataType;
    const uint8_t bit = uint8_t(1u << i);
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | bit) : (rec[kEnabledConditions] & ~bit));
    return true;
  }
  bypassOn = b[8] & 0x80;
  dataCount = b[8] & 0x0F;
  bypassCount = b[7];
  controlType = (LeBytes::Get16(b + 1) & 0x8000) ? 1 : 0;
  controlTypeCompared = LeBytes::Get16(b + 3) & 0x8000;
  controlValue = LeBytes::Get16(b + 1) & 0x3FF;
  controlMask = LeBytes::Get16(b + 3) & 0x3FF;
  idlValue = b[5];
  idlMask = b[6];
  std::memcpy(dataValue, b + 9, 8);
  std::memcpy(dataMask, b + 17, 8);
  dataType = rec[kDataType];
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void BissC_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->move(0, 0);
  editor()->show();
  setShown(true);
}

void BissC_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void BissC_TrigObj::ResetValue() {
  if (BissC_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void BissC_TrigObj::UpdateEditor() {
  if (BissC_TrigObjWidget* w = Editor()) w->LoadFromObject();
}

void BissC_TrigObj::SetDataType(int type) {
  dataType = type == Cds ? Cds : Cdm;
  if (BissC_TrigObjWidget* w = Editor()) w->ApplyDataType();
}
