#pragma once
// One edit of a simple protocol trigger (setup/hold, I2S) in its dialog:
// the record it works on and the device's channels, and, when the dialog
// was accepted, the command it built and the channels it uses. The dialog
// saves its settings into the record. The capture controller fills one and
// hands it to its page, which runs the dialog, so the controller needs no
// widget.
#include <QByteArray>
#include <QList>

#include "trigger/record/LevelTriggerEdit.h"

struct SimpleTriggerEdit {
  int kind = 0;
  LaTrigRecord* record = nullptr;
  int channelCount = 64;

  QByteArray command;
  QList<int> usedChannels;
};
