// The program tells the shared widgets about the current device: a channel
// box made after start-up reads the connected analyzer's pod count.
#include "pa/framework/WidgetSources.h"
#include "device/capture/DeviceCapabilities.h"
#include "pa/framework/PAProtocolContext.h"
#include "widgets/ZqSpinBox.h"

#include "SimulatedAnalyzerSession.h"

#include <gtest/gtest.h>

TEST(WidgetSources, ChannelBoxesTakeThePodCountOfTheCurrentAnalyzer) {
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  SimulatedAnalyzerSession sim;
  ASSERT_TRUE(sim.Start());
  const int saved = CurrentDeviceSlot;
  CurrentDeviceSlot = int(sim.Slot());
  const int pods = GetPodCount(CurrentDeviceSlot);
  ASSERT_NE(pods, 2) << "the simulated analyzer must differ from the fallback for this test to tell";
  InstallWidgetSources();
  ZqSpinBox box;
  EXPECT_EQ(box.PodCount, pods);
  ZqSpinBox::SetPodCountSource({});
  CurrentDeviceSlot = saved;
}
