#pragma once

#include "pa/capture/PAChannelMap.h"
#include "pa/capture/PASignalMap.h"

#include <QtGlobal>

// The three wirings one storage-probe protocol can be captured with and the
// one in force: the storage probe on its own connector, or an ordinary LA
// probe in slot A or slot B. Kept in memory and copied whole.
struct PAChannelSet {
  enum Source : qint32 { kProbe = 0, kSlotA = 1, kSlotB = 2, kNoPage = 3 };

  qint32 source;
  PASignalMap probe;
  PAChannelMap slotA;
  PAChannelMap slotB;

  void Init();
  // The threshold of the wiring in force (mV).
  int Threshold() const;
  void SetThreshold(qint16 millivolts);
  quint64 ChannelMask() const;
};
