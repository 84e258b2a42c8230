#pragma once

#include "trigger/level/TrigLabelSource.h"

class WaveformArea;

// The label rows of a waveform area as the trigger pages list them: channel
// and bus rows with their channels, decoder rows with their decoder's
// channel map.
class WaveformTrigLabels : public TrigLabelSource {
 public:
  explicit WaveformTrigLabels(WaveformArea* area) : m_area(area) {}

  int TrigLabelCount() const override;
  TrigLabel TrigLabelAt(int index) const override;
  int TrigChannelLimit() const override { return 0; }

 private:
  WaveformArea* m_area;
};
