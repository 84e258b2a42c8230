#pragma once
// The BiSS-C clause model: eight control-communication conditions, two
// counters and two timers on the common state machine, the MA and SLO
// channels, the frame and CRC error triggers, the serial data length and
// the type of control data (CDM or CDS) that every condition matches.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class BissC_TrigObj;

class BissC_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit BissC_ClauseStruct(const LaTrigRecord* record);
  ~BissC_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  BissC_TrigObj* Condition(int i) const;

  bool stopOfFrame = false;
  bool startOfFrame = false;
  bool crc4Error = false;
  bool crc6Error = false;
  int serialDataLength = 0;
  uint8_t dataType = 0;
  bool valid = false;
};
