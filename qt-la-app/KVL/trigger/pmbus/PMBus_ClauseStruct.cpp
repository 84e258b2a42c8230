#include "trigger/pmbus/PMBus_ClauseStruct.h"

#include "trigger/i2c/I2CTriggerLayout.h"

PMBus_ClauseStruct::PMBus_ClauseStruct(const LaTrigRecord* record) : cClauseTrig_Virtual(record, 12, 8, 12) {}

void PMBus_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + I2CTriggerLayout::kSclChannel, uint32_t(channel));
  if (signal == 1) LeBytes::Put32(m_record.bytes + I2CTriggerLayout::kSdaChannel, uint32_t(channel));
}

int PMBus_ClauseStruct::GetChannel(int signal) {
  if (signal == 0) return int32_t(LeBytes::Get32(m_record.bytes + I2CTriggerLayout::kSclChannel));
  if (signal == 1) return int32_t(LeBytes::Get32(m_record.bytes + I2CTriggerLayout::kSdaChannel));
  return -1;
}

bool PMBus_ClauseStruct::Convert(bool encode) {
  ConvertClause(encode, &m_record);
  return true;
}
