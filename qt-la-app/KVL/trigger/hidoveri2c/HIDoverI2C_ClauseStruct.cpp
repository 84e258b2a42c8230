#include "trigger/hidoveri2c/HIDoverI2C_ClauseStruct.h"

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/hidoveri2c/HIDoverI2C_TrigObj.h"
#include "trigger/i2c/I2CTriggerLayout.h"

using namespace I2CTriggerLayout;

HIDoverI2C_ClauseStruct::HIDoverI2C_ClauseStruct(const LaTrigRecord* record)
    : cClauseTrig_Virtual(record, 12, 8, 12) {
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new HIDoverI2C_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

HIDoverI2C_ClauseStruct::~HIDoverI2C_ClauseStruct() = default;

HIDoverI2C_TrigObj* HIDoverI2C_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<HIDoverI2C_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void HIDoverI2C_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kSclChannel, uint32_t(channel));
  if (signal == 1) LeBytes::Put32(m_record.bytes + kSdaChannel, uint32_t(channel));
}

int HIDoverI2C_ClauseStruct::GetChannel(int signal) {
  if (signal == 0) return int32_t(LeBytes::Get32(m_record.bytes + kSclChannel));
  if (signal == 1) return int32_t(LeBytes::Get32(m_record.bytes + kSdaChannel));
  return -1;
}

bool HIDoverI2C_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  auto bit = [](bool on, int n) { return on ? uint32_t(1u << n) : 0u; };
  ConvertClause(encode, &m_record);
  if (encode) {
    m_record.setKind(uint16_t(trigKind()));
    r[kSimple] = uint8_t((r[kSimple] & 0x81) | bit(ackTrig, 2) | bit(nackTrig, 1) | bit(repeatStart, 4) |
                         bit(startOfFrame, 5) | bit(stopOfFrame, 3));
    r[kViolation] &= 0x1F;
    r[kMappingPort] = mappingPort ? 1 : 0;
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    initialized = true;
    return true;
  }
  SetTrigKind(int16_t(m_record.kind()));
  startOfFrame = r[kSimple] & 0x20;
  repeatStart = r[kSimple] & 0x10;
  stopOfFrame = r[kSimple] & 0x08;
  ackTrig = r[kSimple] & 0x04;
  nackTrig = r[kSimple] & 0x02;
  mappingPort = r[kMappingPort] != 0;
  initialized = m_record.flags() & 1u;
  return true;
}
