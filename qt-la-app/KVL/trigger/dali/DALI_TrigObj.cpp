#include "trigger/dali/DALI_TrigObj.h"

#include "trigger/dali/DALI_TrigObjWidget.h"
#include "trigger/dali/DaliTriggerLayout.h"

using namespace DaliTriggerLayout;

DALI_TrigObj::DALI_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindProtocol) {
  auto* w = new DALI_TrigObjWidget(this, nullptr);
  w->hide();
  setEditor(w);
}

DALI_TrigObj::~DALI_TrigObj() = default;

DALI_TrigObjWidget* DALI_TrigObj::Editor() const { return static_cast<DALI_TrigObjWidget*>(editor()); }

bool DALI_TrigObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int i = index();
  if (!r || i < 0 || i >= kConditionCount) return true;
  uint8_t* e = r->bytes + kEntries + kEntrySize * i;
  uint8_t* rec = r->bytes;
  auto bit = [](bool on, int n) { return on ? uint8_t(1u << n) : uint8_t(0); };
  if (encode) {
    if (DALI_TrigObjWidget* w = Editor()) w->StoreToCondition();
    e[0] = uint8_t((e[0] & 0x34) | bit(dataRange, 0) | bit(dataNot, 1) | bit(backFrame, 3) | bit(auxPtn, 6) |
                   bit(auxMask, 7));
    e[1] = addr;
    e[2] = addrMask;
    e[3] = data;
    e[4] = dataMask;
    e[5] = opcode;
    e[6] = opcodeMask;
    // The list positions keep their low byte: the any-entries at 256 read
    // back as the list's first entry, while the value and mask bytes above
    // still match anything.
    rec[kDaliType + i] = uint8_t(daliType);
    rec[kCmdType + i] = uint8_t(cmdType);
    rec[kArcPower + i] = arcPower ? 1 : 0;
    rec[kAddrIndex + i] = uint8_t(addrIndex);
    rec[kDataIndex + i] = uint8_t(dataIndex);
    rec[kOpcodeIndex + i] = uint8_t(opcodeIndex);
    rec[kCustom + i] = custom ? 1 : 0;
    const uint8_t mine = uint8_t(1u << i);
    rec[kEnabledConditions] =
        uint8_t(enabled() ? (rec[kEnabledConditions] | mine) : (rec[kEnabledConditions] & ~mine));
    return true;
  }
  dataRange = e[0] & 0x01;
  dataNot = e[0] & 0x02;
  backFrame = e[0] & 0x08;
  auxPtn = e[0] & 0x40;
  auxMask = e[0] & 0x80;
  addr = e[1];
  addrMask = e[2];
  data = e[3];
  dataMask = e[4];
  opcode = e[5];
  opcodeMask = e[6];
  daliType = rec[kDaliType + i];
  cmdType = rec[kCmdType + i];
  arcPower = rec[kArcPower + i] != 0;
  addrIndex = rec[kAddrIndex + i];
  dataIndex = rec[kDataIndex + i];
  opcodeIndex = rec[kOpcodeIndex + i];
  custom = rec[kCustom + i] != 0;
  setEnabled(rec[kEnabledConditions] & (1u << i));
  return true;
}

void DALI_TrigObj::ShowEditor(const QRect&, QTabWidget*) {
  if (!editor()) return;
  editor()->show();
  setShown(true);
}

void DALI_TrigObj::HideEditor() {
  if (editor() && editor()->isVisible()) editor()->hide();
  setShown(false);
}

void DALI_TrigObj::ResetValue() {
  if (DALI_TrigObjWidget* w = Editor())
    w->ResetEditor();
  else
    setEnabled(false);
}

void DALI_TrigObj::UpdateEditor() {
  if (DALI_TrigObjWidget* w = Editor()) w->LoadFromCondition();
}
