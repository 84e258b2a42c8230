#include <gtest/gtest.h>
#include <QSignalSpy>

#include "device/capture/GlitchFilterSetting.h"
#include "device/capture/tests/CaptureFixture.h"

namespace {

GlitchFilterSetting Setting(std::initializer_list<int> channels, int width) {
  GlitchFilterSetting s;
  for (int c : channels) s.mask[c / 8] |= quint8(1 << (c % 8));
  s.width = quint8(width);
  return s;
}

TEST(GlitchFilterSetting, TextOfClockAndWidth) {
  struct Case {
    quint64 clock;
    GlitchFilterSetting setting;
    const char* text;
  } cases[] = {
      {100000000, Setting({0}, 2), "20 ns"},      {333000000, Setting({0}, 1), "3.003 ns"},
      {333000000, Setting({0}, 3), "9.00901 ns"}, {250000000, Setting({5}, 7), "28 ns"},
      {250000000, Setting({}, 3), "Disabled"},    {0, Setting({0}, 3), "Disabled"},
      {250000000, Setting({0}, 0), "Disabled"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlitchFilterText(c.clock, c.setting), c.text) << c.text;
  EXPECT_FALSE(GlitchFilterSetting::IsActive(Setting({}, 3)));
  EXPECT_TRUE(GlitchFilterSetting::IsActive(Setting({127}, 1)));
}

TEST_F(CaptureFixture, GlitchFilterReachesTheDeviceWithoutWidthAtTwoGigahertz) {
  QSignalSpy text(capture.get(), &XRN_LaCapture::sig_UpdateGlitchFilter);
  capture->ApplyGlitchFilter(Setting({0, 37}, 3));
  ASSERT_EQ(text.count(), 1);
  EXPECT_EQ(text[0][0].toString(), "15 ns");  // the trigger clock runs at 200 MHz
  EXPECT_FALSE(text[0][1].toBool());
  const std::pair<qlonglong, int> rates[] = {{200000000, 3}, {2000000000, 0}};
  for (const auto& [rate, width] : rates) {
    MakeCapture();
    capture->ApplyGlitchFilter(Setting({0, 37}, 3));
    capture->setSampleRate(rate);
    device.calls.clear();
    capture->BeginCapture();
    capture->CheckDsoReady();
    const auto sent = device.CallsOf("paSetGlitchFilter");
    ASSERT_FALSE(sent.empty()) << rate;
    EXPECT_EQ(sent.back(),
              "paSetGlitchFilter(3,01000000200000000000000000000000,16," + std::to_string(width) + ")")
        << rate;
  }
}

}  // namespace
