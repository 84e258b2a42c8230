#include "trigger/level/TrigLabelLookup.h"

namespace TrigLabelLookup {

int Find(const TrigLabelSource* source, const QString& name) {
  if (!source) return -1;
  const int n = source->TrigLabelCount();
  for (int i = 0; i < n; ++i)
    if (source->TrigLabelAt(i).name == name) return i;
  return -1;
}

QVector<int> Channels(const TrigLabel& label) { return label.kind < 0 ? QVector<int>() : label.channels; }

int Width(const TrigLabelSource* source, const QString& name) {
  if (!source) return 1;
  const int index = name.isEmpty() ? (source->TrigLabelCount() > 0 ? 0 : -1) : Find(source, name);
  if (index < 0) return 1;
  return Channels(source->TrigLabelAt(index)).size();
}

QString ValueText(uint64_t value, int width) {
  const int digits = std::max(1, (width + 3) / 4);
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper() + QLatin1Char('h');
}

bool ParseValue(const QString& text, uint64_t* value) {
  QString t = text.trimmed().toLower();
  if (t.endsWith(QLatin1Char('h'))) t.chop(1);
  if (t.isEmpty()) {
    *value = 0;
    return text.trimmed().isEmpty();
  }
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok, 16);
  if (!ok) return false;
  *value = v;
  return true;
}

bool ValueTooWide(uint64_t value, int width) {
  if (width >= 64) return false;
  if (width <= 0) return value != 0;
  return value > ((uint64_t(1) << width) - 1);
}

void BuildMasks(const QVector<int>& channels, uint64_t value, bool highRate, ChannelMask128* valueMask,
                ChannelMask128* enableMask) {
  *valueMask = ChannelMask128();
  *enableMask = ChannelMask128();
  for (int i = 0; i < channels.size(); ++i) {
    const int bit = highRate ? channels[i] - 4 : channels[i];
    if (bit < 0 || bit >= 128) continue;
    enableMask->set(bit, true);
    valueMask->set(bit, i < 64 && ((value >> i) & 1u));
  }
}

}  // namespace TrigLabelLookup
