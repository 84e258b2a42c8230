#pragma once
// The 10BASE-T1S clause model: eight frame conditions, two counters and two
// timers on the common state machine, the bus channel or port, the simple
// events with the delimiters and errors, the preamble-count limits and the
// reference-point counts.
#include <cstdint>

#include "trigger/clause/cClauseTrig_Virtual.h"

class XBaseT1S_TrigObj;

class XBaseT1S_ClauseStruct : public cClauseTrig_Virtual {
 public:
  // The fourteen simple events, in model order.
  enum Flag {
    Beacon,
    Ssd,
    CommitSync,
    EndOfFrame,
    StartOfFrame,
    EsdErr,
    EsdJab,
    EsdBrs,
    EsdHb,
    EsdOk,
    FcsError,
    FrameError,
    PreambleError,
    SymbolError,
    kFlagCount
  };

  explicit XBaseT1S_ClauseStruct(const LaTrigRecord* record);
  ~XBaseT1S_ClauseStruct() override;

  void SetChannel(int signal, int channel) override;
  int GetChannel(int signal) override;
  bool Convert(bool encode) override;

  XBaseT1S_TrigObj* Condition(int i) const;

  bool valid = false;
  uint64_t sampleRate = 0;
  uint8_t port = 0;
  uint8_t flags[kFlagCount] = {};
  uint8_t preamble = 0x61;
  uint8_t firstPosition = 0;
  uint8_t secondPosition = 0;
  uint8_t count100ns = 0;
  uint8_t secondPlusOne = 0;
};
