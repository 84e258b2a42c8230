#include "trigger/can/CAN_ClauseStruct.h"

#include "trigger/can/CAN_TrigObj.h"
#include "trigger/can/CanBitTiming.h"
#include "trigger/can/CanTriggerLayout.h"
#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"

using namespace CanTriggerLayout;

namespace {

double RateOf(const LaTrigRecord& r) { return double(int64_t(r.sampleRate())); }

void PutCounts(uint8_t* r, int bitAt, int sampleAt, double samplesPerBit, uint32_t percent) {
  LeBytes::Put16(r + bitAt, CanBitTiming::Count(samplesPerBit));
  LeBytes::Put16(r + sampleAt, CanBitTiming::Count(samplesPerBit * percent / 100.0));
}

}  // namespace

CAN_ClauseStruct::CAN_ClauseStruct(const LaTrigRecord* record) : cClauseTrig_Virtual(record, 12, 8, 12) {
  clauseSection = m_record.clause();
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new CAN_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

CAN_ClauseStruct::~CAN_ClauseStruct() = default;

CAN_TrigObj* CAN_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<CAN_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void CAN_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kChannel, uint32_t(channel));
}

int CAN_ClauseStruct::GetChannel(int signal) {
  return signal == 0 ? int32_t(LeBytes::Get32(m_record.bytes + kChannel)) : -1;
}

bool CAN_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  if (encode) {
    ConvertClause(true, &m_record);
    m_record.setKind(uint16_t(trigKind()));
    r[kFlagsLow] = uint8_t((r[kFlagsLow] & 0xC0) | (frameFlags & 0x3F));
    r[kFlagsHigh] = uint8_t(frameFlags >> 8);
    const double n = CanBitTiming::SamplesPerBit(RateOf(m_record), bitRate);
    PutCounts(r, kNominalBit, kNominalSample, n, samplePoint);
    if (fdEnabled) {
      PutCounts(r, kDataBit, kDataSample, CanBitTiming::SamplesPerBit(RateOf(m_record), fdDataRate),
                samplePoint);
    } else {
      LeBytes::Put16(r + kDataBit, LeBytes::Get16(r + kNominalBit));
      LeBytes::Put16(r + kDataSample, LeBytes::Get16(r + kNominalSample));
    }
    r[kCrcByte] = uint8_t((r[kCrcByte] & ~0x40) | (isoCrc ? 0x40 : 0));
    r[kMappingPort] = mappingPort ? 1 : 0;
    LeBytes::Put32(r + kBitRate, bitRate);
    LeBytes::Put32(r + kFdRate, fdDataRate);
    LeBytes::Put32(r + kSamplePoint, samplePoint);
    r[kFdEnabled] = fdEnabled ? 1 : 0;
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    valid = true;
    return true;
  }
  ConvertClause(false, &m_record);
  SetTrigKind(int16_t(m_record.kind()));
  frameFlags = uint32_t(r[kFlagsLow] & 0x3F) | (uint32_t(r[kFlagsHigh]) << 8);
  isoCrc = r[kCrcByte] & 0x40;
  mappingPort = r[kMappingPort] != 0;
  bitRate = LeBytes::Get32(r + kBitRate);
  fdDataRate = LeBytes::Get32(r + kFdRate);
  samplePoint = LeBytes::Get32(r + kSamplePoint);
  fdEnabled = r[kFdEnabled] != 0;
  valid = m_record.flags() & 1u;
  return true;
}

void CAN_ClauseStruct::UpdateBitTiming(LaTrigRecord* record) {
  if (!record) return;
  uint8_t* r = record->bytes;
  // The sample point the page stored, as the page reads it back, for both
  // phases; the data-phase counts follow the stored data-phase rate whether
  // or not CAN FD is on.
  const uint32_t percent = CanBitTiming::EffectiveSamplePoint(LeBytes::Get32(r + kSamplePoint));
  const double rate = RateOf(*record);
  PutCounts(r, kNominalBit, kNominalSample, CanBitTiming::SamplesPerBit(rate, LeBytes::Get32(r + kBitRate)),
            percent);
  PutCounts(r, kDataBit, kDataSample, CanBitTiming::SamplesPerBit(rate, LeBytes::Get32(r + kFdRate)),
            percent);
}
