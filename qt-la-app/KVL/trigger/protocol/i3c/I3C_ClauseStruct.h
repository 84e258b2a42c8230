#pragma once
// The I3C clause model: eight I3C conditions, two counters and two timers
// on the common state machine, and the I3C section of the record (SCL and
// SDA channels, simple, error and timing-violation triggers, eight
// condition blocks).
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class I3C_TrigObj;

class I3C_ClauseStruct : public cClauseTrig_Virtual {
 public:
  static constexpr int kSclOffset = 329;
  static constexpr int kSdaOffset = 333;
  static constexpr int kSimpleOffset = 344;
  static constexpr int kErrorOffset = 345;
  static constexpr int kSdrOffset = 346;
  static constexpr int kLimitsOffset = 347;

  explicit I3C_ClauseStruct(const LaTrigRecord* record);
  ~I3C_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  I3C_TrigObj* Condition(int i) const;

  bool initialized = false;
  bool startOfFrame = false;
  bool repeatStart = false;
  bool stopOfFrame = false;
  bool ackTrig = false;
  bool nackTrig = false;
  bool mappingPort = false;
  bool sdrError[6] = {};
  bool ddrCrcError = false;
  bool ddrParityError = false;
  bool ddrPreambleError = false;
  bool ddrReadNackError = false;
  bool timingViolation = false;
  // In 5 ns ticks; 0 = the limit is not checked.
  uint16_t timingLimit[8] = {};
};
