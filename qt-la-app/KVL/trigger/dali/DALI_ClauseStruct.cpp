#include "trigger/dali/DALI_ClauseStruct.h"

#include <cstring>

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/dali/DALI_TrigObj.h"
#include "trigger/dali/DaliTriggerLayout.h"

using namespace DaliTriggerLayout;

DALI_ClauseStruct::DALI_ClauseStruct(const LaTrigRecord* record) : cClauseTrig_Virtual(record, 12, 8, 12) {
  clauseSection = m_record.clause();
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new DALI_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

DALI_ClauseStruct::~DALI_ClauseStruct() = default;

DALI_TrigObj* DALI_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<DALI_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void DALI_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kChannel, uint32_t(channel));
}

int DALI_ClauseStruct::GetChannel(int signal) {
  return signal == 0 ? int32_t(LeBytes::Get32(m_record.bytes + kChannel)) : -1;
}

bool DALI_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  if (encode) {
    ConvertClause(true, &m_record);
    m_record.setKind(uint16_t(trigKind()));
    uint8_t byte = r[kOptions] & 0x10;
    for (int k = 0; k < kOptionCount; ++k)
      if (options & (1u << k)) byte |= kOptionRecordBit[k];
    r[kOptions] = byte;
    std::memcpy(r + kTiming, kTimingBytes, sizeof kTimingBytes);
    LeBytes::Put32(r + kDataRate, uint32_t(dataRate));
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    initialized = true;
    return true;
  }
  ConvertClause(false, &m_record);
  SetTrigKind(int16_t(m_record.kind()));
  for (int k = 0; k < kOptionCount; ++k) {
    if (r[kOptions] & kOptionRecordBit[k])
      options = uint16_t(options | (1u << k));
    else
      options = uint16_t(options & ~(1u << k));
  }
  dataRate = int32_t(LeBytes::Get32(r + kDataRate));
  initialized = m_record.flags() & 1u;
  return true;
}
