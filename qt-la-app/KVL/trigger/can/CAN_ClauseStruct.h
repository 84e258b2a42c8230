#pragma once
// The CAN clause model: eight CAN conditions (identifier and data
// patterns), two counters and two timers on the common state machine, and
// the CAN section of the record: the probed line and its channel, the
// frame-event triggers, the nominal and CAN FD data-phase bit rates with
// their sample point, and the bit-time counts the analyzer samples with.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class CAN_TrigObj;

class CAN_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit CAN_ClauseStruct(const LaTrigRecord* record);
  ~CAN_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  CAN_TrigObj* Condition(int i) const;
  // Recomputes the four bit-time counts of a record for its current sample
  // rate from its stored rates and sample point.
  static void UpdateBitTiming(LaTrigRecord* record);

  bool valid = false;
  uint8_t* clauseSection = nullptr;
  uint32_t frameFlags = 0;
  bool mappingPort = false;
  uint32_t bitRate = 500000;
  uint32_t fdDataRate = 5000000;
  bool isoCrc = false;
  uint32_t samplePoint = 80;
  bool fdEnabled = false;
};
