#pragma once
// The DALI clause model: eight DALI frame conditions, two counters and two
// timers on the common state machine, the trigger-wide options and the
// data rate, and the DALI section of the record (channel, fixed bit timing,
// options, condition entries and the editors' list positions).
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class DALI_TrigObj;

class DALI_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit DALI_ClauseStruct(const LaTrigRecord* record);
  ~DALI_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  DALI_TrigObj* Condition(int i) const;

  // Bit 0 Start of frame, 1 End of frame, 2 Trig Data, 3 DaliLow, 4 Chk
  // Frame, 5 Chk Idle F, 6 Chk Idle B.
  uint16_t options = 0;
  int32_t dataRate = 1200;
  bool initialized = false;
  uint8_t* clauseSection = nullptr;
};
