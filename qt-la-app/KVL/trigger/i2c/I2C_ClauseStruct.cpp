#include "trigger/i2c/I2C_ClauseStruct.h"

#include <algorithm>

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_TrigObj.h"
#include "trigger/record/TimingLimitCounts.h"

using namespace I2CTriggerLayout;

namespace {

constexpr uint32_t kTimeoutMaxNs = 67108860u;

int64_t RateOf(const LaTrigRecord& r) { return int64_t(r.sampleRate()); }

}  // namespace

I2C_ClauseStruct::I2C_ClauseStruct(const LaTrigRecord* record) : I2C_ClauseStruct(record, true) {}

I2C_ClauseStruct::I2C_ClauseStruct(const LaTrigRecord* record, bool makeConditions)
    : cClauseTrig_Virtual(record, 12, 8, 12) {
  if (!makeConditions) return;
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new I2C_TrigObj(i, i));
  AddCountersAndTimers();
}

void I2C_ClauseStruct::AddCountersAndTimers() {
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

I2C_ClauseStruct::~I2C_ClauseStruct() = default;

I2C_TrigObj* I2C_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<I2C_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void I2C_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kSclChannel, uint32_t(channel));
  if (signal == 1) LeBytes::Put32(m_record.bytes + kSdaChannel, uint32_t(channel));
}

int I2C_ClauseStruct::GetChannel(int signal) {
  if (signal == 0) return int32_t(LeBytes::Get32(m_record.bytes + kSclChannel));
  if (signal == 1) return int32_t(LeBytes::Get32(m_record.bytes + kSdaChannel));
  return -1;
}

void I2C_ClauseStruct::RescaleCounts(LaTrigRecord* record) {
  if (!record) return;
  uint8_t* r = record->bytes;
  const int64_t from = int64_t(record->rateStamp());
  const int64_t to = RateOf(*record);
  for (int k = 0; k < kLimitCount; ++k) {
    uint8_t* w = r + kLimits + 2 * k;
    LeBytes::Put16(w, TimingLimitCounts::Rescale(LeBytes::Get16(w), from, to));
  }
  const uint32_t word = LeBytes::Get32(r + kStretchWord);
  if (word & 0x10) {
    const uint32_t ns = std::min(LeBytes::Get32(r + kTimeoutNs), kTimeoutMaxNs);
    LeBytes::Put32(r + kStretchWord, (TimingLimitCounts::TimeoutToClockCount24(ns, to) << 8) | (word & 0xFF));
  }
  record->setRateStamp(uint64_t(TimingLimitCounts::EffectiveRate(to)));
}

bool I2C_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  auto bit = [](bool on, int n) { return on ? uint32_t(1u << n) : 0u; };
  ConvertClause(encode, &m_record);
  if (RateOf(m_record) <= 0) m_record.setSampleRate(200000000);
  const int64_t rate = RateOf(m_record);
  if (encode) {
    m_record.setKind(uint16_t(trigKind()));
    r[kSimple] = uint8_t((r[kSimple] & 0x81) | bit(ackTrig, 2) | bit(nackTrig, 1) | bit(repeatStart, 4) |
                         bit(startOfFrame, 5) | bit(stopOfFrame, 3));
    r[kViolation] = uint8_t((r[kViolation] & 0x1F) | bit(timingViolation, 5));
    for (int k = 0; k < kLimitCount; ++k)
      LeBytes::Put16(r + kLimits + 2 * k, TimingLimitCounts::LimitToSamples(timingLimit[k], rate));
    r[kClockStretching] = clockStretching ? 1 : 0;
    timeoutNs = std::min(timeoutNs, kTimeoutMaxNs);
    LeBytes::Put32(r + kTimeoutNs, timeoutNs);
    uint32_t word = LeBytes::Get32(r + kStretchWord) & ~0xF8u;
    word |= bit(stretchCheck, 7) | bit(stretchCheck, 5) | bit(timeoutCheck, 6) | bit(timeoutCheck, 4) |
            bit(violationCheck, 3) | bit(violationCheck, 7);
    if (timeoutCheck) word = (TimingLimitCounts::TimeoutToClockCount24(timeoutNs, rate) << 8) | (word & 0xFF);
    LeBytes::Put32(r + kStretchWord, word);
    r[kMappingPort] = mappingPort ? 1 : 0;
    m_record.setRateStamp(uint64_t(rate));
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
  timingViolation = r[kViolation] & 0x20;
  // The counts were taken at the stamped rate (the sample rate when none).
  const int64_t stamp = int64_t(m_record.rateStamp()) > 0 ? int64_t(m_record.rateStamp()) : rate;
  for (int k = 0; k < kLimitCount; ++k)
    timingLimit[k] = TimingLimitCounts::SamplesToLimit(LeBytes::Get16(r + kLimits + 2 * k), stamp);
  const uint32_t word = LeBytes::Get32(r + kStretchWord);
  stretchCheck = word & 0x20;
  timeoutCheck = word & 0x10;
  violationCheck = word & 0x08;
  timeoutNs = std::min(LeBytes::Get32(r + kTimeoutNs), kTimeoutMaxNs);
  timeoutNsCopy = int32_t(timeoutNs);
  mappingPort = r[kMappingPort] != 0;
  clockStretching = r[kClockStretching] != 0;
  initialized = m_record.flags() & 1u;
  return true;
}
