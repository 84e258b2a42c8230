#pragma once
// The DP AUX clause model: eight AUX conditions, two counters and two
// timers on the common state machine, the AUX line's channel or port, the
// half-bit rate, the simple trigger and the DPCD address-list version.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class DP_AUX_TrigObj;

class DP_AUX_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit DP_AUX_ClauseStruct(const LaTrigRecord* record);
  ~DP_AUX_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  DP_AUX_TrigObj* Condition(int i) const;
  // Out-of-range indexes are version 0 ("All versions"); every condition's
  // editor refills its address list when the version changes.
  void SetDpVersion(int index);

  uint8_t simpleFlags = 0;
  uint32_t halfBitRate = 0;
  bool mappingPort = false;
  int versionIndex = 0;
  bool valid = false;
};
