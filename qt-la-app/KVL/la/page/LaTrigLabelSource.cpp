#include "la/page/LaTrigLabelSource.h"

#include <cstring>

#include "la/waveform/WaveformArea.h"

namespace {
// A label names at most the 128 channels the trigger masks hold.
constexpr int kMaxChannels = 128;
}  // namespace

int LaTrigLabelSource::TrigLabelCount() const { return m_area ? m_area->LabelCount() : 0; }

TrigLabel LaTrigLabelSource::TrigLabelAt(int index) const {
  TrigLabel label;
  const CHINFO* info = m_area ? m_area->Label(index) : nullptr;
  if (!info) return label;
  label.name = QString::fromUtf8(info->name, int(strnlen(info->name, sizeof info->name)));
  switch (info->type) {
    case CHINFO::kChannel:
    case CHINFO::kBus: {
      label.kind = info->type;
      const int n = info->channels ? std::clamp(info->channelCount, 0, kMaxChannels) : 0;
      for (int i = 0; i < n; ++i) label.channels.append(info->channels[i]);
      break;
    }
    case CHINFO::kProtocol: {
      label.kind = 2;
      int count = 0;
      const int* map = m_area->GetDecodeChannelMap(index, &count);
      for (int i = 0; map && i < std::clamp(count, 0, kMaxChannels); ++i) label.channels.append(map[i]);
      break;
    }
    default:
      label.kind = -1;
      break;
  }
  return label;
}
