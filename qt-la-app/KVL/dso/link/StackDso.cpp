#include "dso/link/StackDso.h"

QString StackDso::IpText(quint32 ipv4) {
  return QString("%1.%2.%3.%4")
      .arg(ipv4 & 0xFF)
      .arg((ipv4 >> 8) & 0xFF)
      .arg((ipv4 >> 16) & 0xFF)
      .arg((ipv4 >> 24) & 0xFF);
}

bool StackDso::ConnectIp(quint32 ipv4, int mode) { return Connect(IpText(ipv4), mode); }

void StackDso::GetMinMax(int ch, int* max, int* min) {
  if (ch < 0 || ch >= kMaxChannels) return;
  if (max) *max = maximum_[ch];
  if (min) *min = minimum_[ch];
}
