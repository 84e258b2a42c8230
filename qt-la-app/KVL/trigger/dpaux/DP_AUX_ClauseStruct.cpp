#include "trigger/dpaux/DP_AUX_ClauseStruct.h"

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/dpaux/DP_AUX_TrigObj.h"
#include "trigger/dpaux/DP_AUX_TrigObjWidget.h"
#include "trigger/dpaux/DpAuxLayout.h"
#include "trigger/dpaux/DpAuxTables.h"

using namespace DpAuxLayout;

DP_AUX_ClauseStruct::DP_AUX_ClauseStruct(const LaTrigRecord* record)
    : cClauseTrig_Virtual(record, 12, 8, 12) {
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new DP_AUX_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

DP_AUX_ClauseStruct::~DP_AUX_ClauseStruct() = default;

DP_AUX_TrigObj* DP_AUX_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<DP_AUX_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void DP_AUX_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kChannel, uint32_t(channel));
}

int DP_AUX_ClauseStruct::GetChannel(int signal) {
  return signal == 0 ? int32_t(LeBytes::Get32(m_record.bytes + kChannel)) : -1;
}

void DP_AUX_ClauseStruct::SetDpVersion(int index) {
  versionIndex = index >= 0 && index < kDpAuxVersionCount ? index : 0;
  for (int i = 0; i < kConditionCount; ++i)
    if (DP_AUX_TrigObj* c = Condition(i))
      if (DP_AUX_TrigObjWidget* w = c->Editor()) w->SetDpVersion(versionIndex);
}

bool DP_AUX_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  ConvertClause(encode, &m_record);
  if (encode) {
    m_record.setKind(uint16_t(trigKind()));
    r[kSimple] = uint8_t((r[kSimple] & ~kModelBits) | (simpleFlags & kModelBits));
    WriteCounts(r, int64_t(m_record.sampleRate()), halfBitRate);
    r[kMappingPort] = mappingPort ? 1 : 0;
    LeBytes::Put32(r + kHalfBitRate, halfBitRate);
    r[kVersion] = uint8_t(versionIndex);
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    valid = true;
    return true;
  }
  SetTrigKind(int16_t(m_record.kind()));
  simpleFlags = uint8_t((simpleFlags & ~kModelBits) | (r[kSimple] & kModelBits));
  mappingPort = r[kMappingPort] != 0;
  halfBitRate = LeBytes::Get32(r + kHalfBitRate);
  SetDpVersion(r[kVersion]);
  valid = m_record.flags() & 1u;
  return true;
}
