#pragma once
// One edit of the state-machine ("Parallel Clause") trigger in its editor:
// the stored trigger and the capture facts the editor needs, and, when the
// editor was accepted, the new stored trigger. The capture controller fills
// one and hands it to its page, which runs the editor; compiling stays with
// the controller, which also recompiles on every rate change.
#include <QByteArray>
#include <cstdint>

#include "trigger/record/LevelTriggerEdit.h"

struct ClauseTriggerEdit {
  QByteArray data;  // in: the stored trigger (may be empty); out: the accepted one
  uint64_t sampleRate = 200000000;
  int channelCount = 64;
  bool highRate = false;
  bool counterOnly = false;  // an external (state) clock: no timers
};
