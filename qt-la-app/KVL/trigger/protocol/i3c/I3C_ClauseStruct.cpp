#include "trigger/protocol/i3c/I3C_ClauseStruct.h"

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
#include "trigger/record/TimingLimitCounts.h"

I3C_ClauseStruct::I3C_ClauseStruct(const LaTrigRecord* record) : cClauseTrig_Virtual(record, 12, 8, 12) {
  for (int i = 0; i < 8; ++i) AddTrigObj(new I3C_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

I3C_ClauseStruct::~I3C_ClauseStruct() = default;

I3C_TrigObj* I3C_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < 8 ? static_cast<I3C_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void I3C_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kSclOffset, uint32_t(channel));
  if (signal == 1) LeBytes::Put32(m_record.bytes + kSdaOffset, uint32_t(channel));
}

int I3C_ClauseStruct::GetChannel(int signal) {
  if (signal == 0) return int32_t(LeBytes::Get32(m_record.bytes + kSclOffset));
  if (signal == 1) return int32_t(LeBytes::Get32(m_record.bytes + kSdaOffset));
  return -1;
}

bool I3C_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  const int64_t rate = int64_t(m_record.sampleRate());
  auto bit = [](bool on, int n) { return on ? uint8_t(1u << n) : uint8_t(0); };
  if (encode) {
    ConvertClause(true, &m_record);
    m_record.setKind(uint16_t(trigKind()));
    r[kSimpleOffset] &= uint8_t(~0x40);
    r[kErrorOffset] &= uint8_t(~0xC0);
    r[kSimpleOffset] = uint8_t((r[kSimpleOffset] & ~0x3E) | bit(ackTrig, 2) | bit(nackTrig, 1) |
                               bit(repeatStart, 4) | bit(startOfFrame, 5) | bit(stopOfFrame, 3));
    uint8_t sdr = r[kSdrOffset] & 0x03;
    for (int k = 0; k < 6; ++k) sdr |= bit(sdrError[k], 7 - k);
    r[kSdrOffset] = sdr;
    r[kErrorOffset] = uint8_t((r[kErrorOffset] & ~0x3F) | bit(ddrCrcError, 3) | bit(ddrParityError, 2) |
                              bit(ddrPreambleError, 1) | bit(ddrReadNackError, 0) | bit(ddrReadNackError, 4) |
                              bit(timingViolation, 5));
    // Whole sample periods of the capture rate at every rate, so the words
    // sent with the violation trigger on are never stale.
    for (int k = 0; k < 8; ++k)
      LeBytes::Put16(r + kLimitsOffset + 2 * k, TimingLimitCounts::LimitToSamples(timingLimit[k], rate));
    for (int i = 0; i < 8; ++i) {
      const uint8_t* b = r + I3C_TrigObj::kBlockOffset + I3C_TrigObj::kBlockSize * i;
      if ((b[0] & 3) == 2 && (b[2] == 0x20 || b[2] == 0x21 || b[2] == 0x22)) {
        r[kErrorOffset] |= 0x10;
        break;
      }
    }
    r[328] = mappingPort ? 1 : 0;
    m_record.setRateStamp(uint64_t(TimingLimitCounts::EffectiveRate(rate)));
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    initialized = true;
    return true;
  }
  ConvertClause(false, &m_record);
  SetTrigKind(int16_t(m_record.kind()));
  startOfFrame = r[kSimpleOffset] & 0x20;
  repeatStart = r[kSimpleOffset] & 0x10;
  stopOfFrame = r[kSimpleOffset] & 0x08;
  ackTrig = r[kSimpleOffset] & 0x04;
  nackTrig = r[kSimpleOffset] & 0x02;
  for (int k = 0; k < 6; ++k) sdrError[k] = r[kSdrOffset] & (1u << (7 - k));
  ddrCrcError = r[kErrorOffset] & 0x08;
  ddrParityError = r[kErrorOffset] & 0x04;
  ddrPreambleError = r[kErrorOffset] & 0x02;
  ddrReadNackError = r[kErrorOffset] & 0x01;
  timingViolation = r[kErrorOffset] & 0x20;
  // The words were taken at the stamped rate (the sample rate when none).
  const int64_t stamp = int64_t(m_record.rateStamp()) > 0 ? int64_t(m_record.rateStamp()) : rate;
  for (int k = 0; k < 8; ++k)
    timingLimit[k] = TimingLimitCounts::SamplesToLimit(LeBytes::Get16(r + kLimitsOffset + 2 * k), stamp);
  mappingPort = r[328] != 0;
  initialized = m_record.flags() & 1u;
  return true;
}
