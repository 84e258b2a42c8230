#pragma once
// The label table of a logic-analyzer page as the trigger pages see it:
// the waveform area's label rows with their kind and channels (a decoder
// label's channels from its decoder's channel map).
#include "trigger/level/TrigLabelSource.h"

class WaveformArea;

class LaTrigLabelSource : public TrigLabelSource {
 public:
  explicit LaTrigLabelSource(WaveformArea* area) : m_area(area) {}

  int TrigLabelCount() const override;
  TrigLabel TrigLabelAt(int index) const override;
  int TrigChannelLimit() const override { return 0; }

 private:
  WaveformArea* m_area;
};
