#pragma once
// The PMBus clause model. So far it holds the clock-stretching checks that
// the protocol-analyzer PMBus settings edit through the clock-stretching
// dialog on a model of a zeroed record; its conditions and record section
// come with the PMBus trigger page.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class PMBus_ClauseStruct : public cClauseTrig_Virtual {
 public:
  explicit PMBus_ClauseStruct(const LaTrigRecord* record);

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  // The clock-stretching block: the dialog reads the time-out from the
  // second copy and writes both.
  bool stretchCheck = false;
  bool timeoutCheck = false;
  int32_t timeoutNs = 0;
  bool violationCheck = false;
  int32_t timeoutNsCopy = 0;
};
