#pragma once

#include <QtGlobal>

// How many LA channels of each slot the I/O channel dialog may offer at the
// chosen sample rate, for each wiring (source) of the primary analyzer.
struct ProbeSlotInfo {
  struct SlotChannels {
    qint32 slotA;
    qint32 slotB;
  };

  quint64 sampleRate = 0;
  qint32 probeType = 0;
  qint32 laChannels = 0;
  SlotChannels perSource[3] = {};
  bool nandDecodeAllowed = true;
  qint32 source = 0;
};
