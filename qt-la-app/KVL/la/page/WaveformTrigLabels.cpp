#include "la/page/WaveformTrigLabels.h"

#include "la/waveform/WaveformArea.h"

int WaveformTrigLabels::TrigLabelCount() const { return m_area ? m_area->LabelCount() : 0; }

TrigLabel WaveformTrigLabels::TrigLabelAt(int index) const {
  TrigLabel label;
  const CHINFO* row = m_area ? m_area->Label(index) : nullptr;
  if (!row) return label;
  label.name = QString::fromLatin1(row->name, int(qstrnlen(row->name, sizeof row->name)));
  label.kind = row->type;
  if (row->type == CHINFO::kChannel || row->type == CHINFO::kBus) {
    for (int i = 0; row->channels && i < row->channelCount; ++i) label.channels.append(row->channels[i]);
  } else if (row->type == CHINFO::kProtocol) {
    int n = 0;
    if (const int* map = m_area->GetDecodeChannelMap(index, &n))
      for (int i = 0; i < n; ++i) label.channels.append(map[i]);
  }
  return label;
}
