#include "trigger/xbaset1s/XBaseT1S_TrigObj.h"

#include <cstring>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/xbaset1s/XBaseT1SLayout.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObjWidget.h"

using namespace XBaseT1SLayout;

XBaseT1S_TrigObj::XBaseT1S_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new XBaseT1S_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

XBaseT1S_TrigObj::~XBaseT1S_TrigObj() = default;

XBaseT1S_TrigObjWidget* XBaseT1S_TrigObj::Editor() const {
  return static_cast<XBaseT1S_TrigObjWidget*>(editor());
}

bool XBaseT1S_TrigObj::ConvertObj(bool encode, LaTrigRecord* record) {
  const int i = index();
  if (!record || i < 0 || i >= kConditionCount) return true;
  uint8_t* rec = record->bytes;
  uint8_t* b = rec + kConditions + kConditionSize * i;
  if (encode) {
    if (XBaseT1S_TrigObjWidget* w = Editor()) w->SaveToObj();
    b[kBlockSpare] = 0;
    b[kBlockSpare + 1] = 0;
    std::memcpy(b + kBlockDaValue, daValue, 6);
    std::memcpy(b + kBlockDaMask, daMask, 6);
    std::memcpy(b + kBlockSaValue, saValue, 6);
    std::memcpy(b + kBlockSaMask, saMask, 6);
    std::memcpy(b + kBlockEtValue, etValue, 2);
    std::memcpy(b + kBlockEtMask, etMask, 2);
    b[kBlockOffsetLow] = offsetLow;
    b[kBlockOffsetHigh] =
        uint8_t((b[kBlockOffsetHigh] & 0x78) | (offsetEnabled == 1 ? 0x80 : 0) | (offsetHigh & 7));
    std::memcpy(b + kBlockDataMask, dataMask, 8);
    std::memcpy(b + kBlockDataValue, dataValue, 8);
    dataCount = 0;
    for (uint8_t m : dataMask) dataCount += m != 0;
    b[kBlockDataCount] = uint8_t((b[kBlockDataCount] & 0xF0) | dataCount);
    rec[kDataType + i] = dataType;
    const uint8_t bit = uint8_t(1u << i);
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | bit) : (rec[kEnabledConditions] & ~bit));
    return true;
  }
  spare[0] = b[kBlockSpare];
  spare[1] = b[kBlockSpare + 1];
  std::memcpy(daValue, b + kBlockDaValue, 6);
  std::memcpy(daMask, b + kBlockDaMask, 6);
  std::memcpy(saValue, b + kBlockSaValue, 6);
  std::memcpy(saMask, b + kBlockSaMask, 6);
  std::memcpy(etValue, b + kBlockEtValue, 2);
  std::memcpy(etMask, b + kBlockEtMask, 2);
  offsetLow = b[kBlockOffsetLow];
  offsetEnabled = (b[kBlockOffsetHigh] & 0x80) ? 1 : 0;
  offsetHigh = b[kBlockOffsetHigh] & 7;
  dataCount = b[kBlockDataCount] & 0x0F;
  std::memcpy(dataValue, b + kBlockDataValue, 8);
  std::memcpy(dataMask, b + kBlockDataMask, 8);
  dataType = rec[kDataType + i];
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void XBaseT1S_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void XBaseT1S_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void XBaseT1S_TrigObj::ResetValue() {
  if (XBaseT1S_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void XBaseT1S_TrigObj::UpdateEditor() {
  if (XBaseT1S_TrigObjWidget* w = Editor()) w->LoadFromObj();
}
