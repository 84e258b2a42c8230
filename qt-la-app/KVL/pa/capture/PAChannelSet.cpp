#include "pa/capture/PAChannelSet.h"

void PAChannelSet::Init() {
  source = kProbe;
  probe.Init();
  probe.header.threshold = PAChannelMap::kDefaultThreshold;
  slotA.InitDefault();
  slotB.InitDefault();
}

int PAChannelSet::Threshold() const {
  if (source == kProbe) return probe.header.threshold;
  return source == kSlotA ? slotA.header.threshold : slotB.header.threshold;
}

void PAChannelSet::SetThreshold(qint16 millivolts) {
  if (source == kProbe)
    probe.header.threshold = millivolts;
  else if (source == kSlotA)
    slotA.header.threshold = millivolts;
  else
    slotB.header.threshold = millivolts;
}

quint64 PAChannelSet::ChannelMask() const {
  if (source == kProbe) return probe.ChannelMask();
  return source == kSlotA ? slotA.ChannelMask() : slotB.ChannelMask();
}
