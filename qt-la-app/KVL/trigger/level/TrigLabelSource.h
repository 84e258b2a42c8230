#pragma once
// What the trigger pages need of a logic-analyzer page's label table: the
// labels in display order with their kind and channels. The waveform area
// provides it (it lives above this library, so the pages only see this
// interface); tests give a fixed table.
#include <QString>
#include <QVector>

struct TrigLabel {
  QString name;
  int kind = -1;          // 0 one channel, 1 bus, 2 decoder label, others not offered
  QVector<int> channels;  // bit 0 of the label first; a decoder label's channel map
};

class TrigLabelSource {
 public:
  virtual ~TrigLabelSource() = default;
  virtual int TrigLabelCount() const = 0;
  virtual TrigLabel TrigLabelAt(int index) const = 0;
  // Channels per device of a device stack; 0 for a single device.
  virtual int TrigChannelLimit() const = 0;
};
