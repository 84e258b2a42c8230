#include "pa/capture/PAChannelMap.h"

void PAChannelMap::InitDefault() {
  Clear();
  header.threshold = kDefaultThreshold;
  header.slotMode = 1;
  for (int i = 0; i < kLines; ++i) map[i] = static_cast<qint16>(i);
}

void PAChannelMap::SetSlotDefault(bool slotB, bool fourLines) {
  header.threshold = kDefaultThreshold;
  int first = 0;
  int count = kLines;
  header.slotMode = slotB ? 2 : 1;
  if (slotB) {
    first = fourLines ? 40 : 32;
    count = fourLines ? 4 : kLines;
  }
  for (int i = 0; i < kLines; ++i) map[i] = i < count ? static_cast<qint16>(first + i) : kUnused;
}

quint64 PAChannelMap::ChannelMask() const {
  quint64 mask = 0;
  for (qint16 entry : map) {
    if (entry != kUnused) mask |= quint64{1} << (static_cast<unsigned>(entry) & 63);
  }
  return mask;
}

QString LaChannelText(int channel) {
  return QStringLiteral("%1%2")
      .arg(channel < 32 ? QStringLiteral("A") : QStringLiteral("B"))
      .arg(channel % 32);
}

bool PAChannelMap::BuildChannelNames(quint8* buffer, int length, const PAChannelNameHeader* prefix) {
  header.nameCount = 0;
  if (prefix) AppendNames(prefix);
  for (qint16 entry : map) {
    if (entry == kUnused) continue;
    AddName(entry, QStringLiteral("LA I/O%1").arg(QStringLiteral(" %1").arg(LaChannelText(entry))));
  }
  return WriteLabelBlock(buffer, length);
}

bool PAChannelMap::SummaryText(QString* out) const {
  QString text;
  int shown = 0;
  for (qint16 entry : map) {
    if (entry == kUnused) continue;
    if (shown < 2) text += QStringLiteral("Ch[%2] ").arg(LaChannelText(entry));
    ++shown;
  }
  if (out) *out = shown == 0 ? QStringLiteral("...") : text;
  return true;
}
