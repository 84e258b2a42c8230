#include "trigger/bissc/BissC_ClauseStruct.h"

#include "trigger/bissc/BissCLayout.h"
#include "trigger/bissc/BissC_TrigObj.h"
#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"

using namespace BissCLayout;

BissC_ClauseStruct::BissC_ClauseStruct(const LaTrigRecord* record) : cClauseTrig_Virtual(record, 12, 8, 12) {
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new BissC_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

BissC_ClauseStruct::~BissC_ClauseStruct() = default;

BissC_TrigObj* BissC_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<BissC_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void BissC_ClauseStruct::SetChannel(int signal, int channel) {
  LeBytes::Put32(m_record.bytes + (signal == 0 ? kMaChannel : kSloChannel), uint32_t(channel));
}

int BissC_ClauseStruct::GetChannel(int signal) {
  return int32_t(LeBytes::Get32(m_record.bytes + (signal == 0 ? kMaChannel : kSloChannel)));
}

bool BissC_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  ConvertClause(encode, &m_record);
  if (encode) {
    m_record.setKind(uint16_t(trigKind()));
    r[kFrame] = uint8_t((r[kFrame] & ~0x60) | (stopOfFrame ? 0x20 : 0) | (startOfFrame ? 0x40 : 0));
    r[kErrors] = uint8_t((r[kErrors] & 0x07) | 0x80 | (crc4Error ? 0x20 : 0) | (crc6Error ? 0x40 : 0));
    LeBytes::Put16(r + k2usCount, Count2us(int64_t(m_record.sampleRate())));
    LeBytes::Put16(r + kConstant, 2000);
    r[kDataLength] = uint8_t(serialDataLength);
    r[kDataType] = dataType;
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    valid = true;
    return true;
  }
  SetTrigKind(int16_t(m_record.kind()));
  stopOfFrame = r[kFrame] & 0x20;
  startOfFrame = r[kFrame] & 0x40;
  crc4Error = r[kErrors] & 0x20;
  crc6Error = r[kErrors] & 0x40;
  serialDataLength = r[kDataLength];
  dataType = r[kDataType];
  valid = m_record.flags() & 1u;
  return true;
}
