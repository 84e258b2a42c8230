#pragma once
// One edit of a level trigger in its settings dialog: what the dialog is
// given (the record, the device's channels and mode, the block, pass count
// and state-clock settings) and what it gives back when accepted (the
// block, pass count, trigger delay, the channels it triggers on and the
// clock settings when the dialog changed them). The capture controller
// fills one and hands it to its page, which runs the dialog, so the
// controller needs no widget.
#include <QList>
#include <cstdint>

#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/StateClockSetting.h"

class LaTrigRecord;

struct LevelTriggerEdit {
  enum class Result { NoEditor, Accepted, Cancelled };

  int kind = 0;
  // The record being edited; the dialog writes its page settings area and
  // pass count on OK.
  LaTrigRecord* record = nullptr;
  int channelCount = 64;
  bool highRate = false;
  uint64_t sampleRate = 0;
  int clockMode = 0;

  LaTrigBlock block{};
  int passCount = 0;
  StateClockSetting clock{};

  uint64_t triggerDelay = 0;
  QList<int> triggerChannels;
  bool clockChanged = false;
};
