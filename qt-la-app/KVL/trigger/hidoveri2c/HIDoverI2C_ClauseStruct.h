#pragma once
// The HID over I2C clause model: eight HID over I2C conditions, two
// counters and two timers on the common state machine, the SCL and SDA
// channels and the simple trigger.
#include "trigger/clause/cClauseTrig_Virtual.h"

class HIDoverI2C_TrigObj;

class HIDoverI2C_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit HIDoverI2C_ClauseStruct(const LaTrigRecord* record);
  ~HIDoverI2C_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  HIDoverI2C_TrigObj* Condition(int i) const;

  bool initialized = false;
  bool startOfFrame = false;
  bool repeatStart = false;
  bool stopOfFrame = false;
  bool ackTrig = false;
  bool nackTrig = false;
  bool mappingPort = false;
};
