#include "trigger/xbaset1s/XBaseT1S_ClauseStruct.h"

#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/xbaset1s/XBaseT1SLayout.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObj.h"

using namespace XBaseT1SLayout;

namespace {

// Record byte and bit of each flag. Symbol Error(NIT) is bit 2 of the error
// byte and Preamble Error bit 3, the reverse of their model order.
struct FlagBit {
  int byte;
  int bit;
};
constexpr FlagBit kFlagBits[XBaseT1S_ClauseStruct::kFlagCount] = {
    {kEvents, 0},     {kEvents, 1},     {kEvents, 2},     {kEvents, 3},     {kEvents, 4},
    {kDelimiters, 0}, {kDelimiters, 1}, {kDelimiters, 2}, {kDelimiters, 3}, {kDelimiters, 4},
    {kErrors, 0},     {kErrors, 1},     {kErrors, 3},     {kErrors, 2}};

}  // namespace

XBaseT1S_ClauseStruct::XBaseT1S_ClauseStruct(const LaTrigRecord* record)
    : cClauseTrig_Virtual(record, 12, 8, 12) {
  for (int i = 0; i < kConditionCount; ++i) AddTrigObj(new XBaseT1S_TrigObj(i, i));
  AddTrigObj(new cCounterObj(8, 8));
  AddTrigObj(new cCounterObj(9, 9));
  AddTrigObj(new cTimerObj(10));
  AddTrigObj(new cTimerObj(11));
}

XBaseT1S_ClauseStruct::~XBaseT1S_ClauseStruct() = default;

XBaseT1S_TrigObj* XBaseT1S_ClauseStruct::Condition(int i) const {
  return i >= 0 && i < kConditionCount ? dynamic_cast<XBaseT1S_TrigObj*>(TrigObjAt(i)) : nullptr;
}

void XBaseT1S_ClauseStruct::SetChannel(int signal, int channel) {
  if (signal == 0) LeBytes::Put32(m_record.bytes + kChannel, uint32_t(channel));
}

int XBaseT1S_ClauseStruct::GetChannel(int signal) {
  return signal == 0 ? int32_t(LeBytes::Get32(m_record.bytes + kChannel)) : -1;
}

bool XBaseT1S_ClauseStruct::Convert(bool encode) {
  uint8_t* r = m_record.bytes;
  ConvertClause(encode, &m_record);
  if (encode) {
    m_record.setKind(uint16_t(trigKind()));
    for (int f = 0; f < kFlagCount; ++f) {
      const uint8_t bit = uint8_t(1u << kFlagBits[f].bit);
      r[kFlagBits[f].byte] = uint8_t(flags[f] ? (r[kFlagBits[f].byte] | bit) : (r[kFlagBits[f].byte] & ~bit));
    }
    r[kPreamble] = preamble;
    r[kFirstPosition] = firstPosition;
    r[kSecondPosition] = secondPosition;
    r[k100ns] = count100ns;
    r[kSecondPlusOne] = secondPlusOne;
    r[kPort] = port;
    m_record.setRateStamp(sampleRate);
    CopyLinkedStates(&m_record);
    m_record.setFlags(m_record.flags() | 1u);
    valid = true;
    return true;
  }
  SetTrigKind(int16_t(m_record.kind()));
  for (int f = 0; f < kFlagCount; ++f) flags[f] = (r[kFlagBits[f].byte] >> kFlagBits[f].bit) & 1;
  preamble = r[kPreamble];
  firstPosition = r[kFirstPosition];
  secondPosition = r[kSecondPosition];
  count100ns = r[k100ns];
  secondPlusOne = r[kSecondPlusOne];
  port = r[kPort];
  sampleRate = m_record.rateStamp();
  valid = m_record.flags() & 1u;
  return true;
}
