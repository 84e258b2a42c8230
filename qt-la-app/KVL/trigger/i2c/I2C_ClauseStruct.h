#pragma once
// The I2C clause model: eight I2C conditions, two counters and two timers
// on the common state machine, and the I2C section of the record (SCL and
// SDA channels, the simple trigger, clock-stretching checks and eight bus
// timing limits). Also the model of the HID over I2C page, whose
// conditions are made by a subclass.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class I2C_TrigObj;

class I2C_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit I2C_ClauseStruct(const LaTrigRecord* record);
  ~I2C_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  I2C_TrigObj* Condition(int i) const;
  // Re-derives the record's timing words and time-out count, taken at the
  // rate stamped at byte 232, for the record's current sample rate.
  static void RescaleCounts(LaTrigRecord* record);

  bool initialized = false;
  bool startOfFrame = false;
  bool repeatStart = false;
  bool stopOfFrame = false;
  bool ackTrig = false;
  bool nackTrig = false;
  bool timingViolation = false;
  // In 5 ns units; 0 = the limit is not checked.
  uint16_t timingLimit[8] = {};
  bool stretchCheck = false;
  bool timeoutCheck = false;
  int32_t timeoutNsCopy = 0;
  bool violationCheck = false;
  bool mappingPort = false;
  bool clockStretching = false;
  uint32_t timeoutNs = 0;

 protected:
  // For a subclass that makes its own conditions.
  I2C_ClauseStruct(const LaTrigRecord* record, bool makeConditions);
  void AddCountersAndTimers();
};
