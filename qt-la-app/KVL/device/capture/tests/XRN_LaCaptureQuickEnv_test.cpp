// Quick environments and strap settings of the capture controller.
#include <QSignalSpy>

#include <cstring>

#include "device/capture/DeviceCapabilities.h"
#include "device/capture/QuickEnvironmentTable.h"
#include "device/capture/tests/CaptureFixture.h"
#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LeBytes.h"

namespace {

class WideRecordPage : public CaptureTestPage {
 public:
  int MaxRecordLength() const override { return maxRecord; }
  int maxRecord = 128;
};

class QuickEnvTest : public CaptureFixture {
 protected:
  QList<StrapSettingItem> ValidStrap() const {
    QList<StrapSettingItem> items;
    items.append({StrapSettingItem::SampleRate, 1, {QVariant(qulonglong(200000000))}});
    items.append({StrapSettingItem::ChannelNumber, 1, {16}});
    items.append({StrapSettingItem::RecordLength, 1, {qlonglong(8)}});
    items.append({StrapSettingItem::Thresholds, 1, {1800000, 1800000}});
    items.append({StrapSettingItem::ChannelLabels, 2, {0, "CLK", 5, "DATA"}});
    items.append({StrapSettingItem::Trigger, 2, {"DATA", 3}});
    items.append({StrapSettingItem::TriggerPosition, 1, {0.25}});
    return items;
  }
  static QList<StrapSettingItem> With(QList<StrapSettingItem> items, const StrapSettingItem& replacement) {
    for (StrapSettingItem& item : items)
      if (item.type == replacement.type) item = replacement;
    return items;
  }
};

TEST(QuickEnvironmentTable, HoldsTheStorageEnvironmentsInMenuOrder) {
  const std::vector<QuickEnvironment>& t = QuickEnvironments();
  ASSERT_EQ(t.size(), 4u);
  int position = -1;
  const QuickEnvironment* nand = FindQuickEnvironment(23, &position);
  ASSERT_NE(nand, nullptr);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(nand->triggerKind, 18);
  ASSERT_EQ(nand->tips.size(), 3u);
  EXPECT_STREQ(nand->tips[2].name, "LA Probe");
  EXPECT_EQ(nand->tips[2].captureChannels,
            (std::vector<int>{8, 9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 36}));
  EXPECT_EQ(nand->tips[2].labelChannels.size(), 15u);
  EXPECT_EQ(FindQuickEnvironment(99), nullptr);
}

TEST_F(QuickEnvTest, DefaultEnvironmentSendsTheLevelImageWithItsDefaults) {
  QSignalSpy info(capture.get(), &XRN_LaCapture::sig_UpdateCaptureInfo);
  const int channels[] = {0, 1, 2, 3};
  EXPECT_TRUE(capture->QuickEnvSelect(0, 0, 2, 100000000, 4, channels, false, 1200, false));
  ASSERT_EQ(device.images.size(), 1u);
  const QByteArray& image = device.images.back();
  ASSERT_EQ(image.size(), 1180);
  const auto* b = reinterpret_cast<const uint8_t*>(image.constData());
  EXPECT_EQ(LeBytes::Get64(b + 32), 1ull << 63);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LeBytes::Get64(b + 80 + 8 * i), ~0ull);
  EXPECT_EQ(LeBytes::Get16(b + 146), 1);
  EXPECT_EQ(LeBytes::Get16(b + 150), 1);
  EXPECT_EQ(LeBytes::Get16(b + 48), 1);
  EXPECT_EQ(b[668], 1);
  EXPECT_EQ(capture->GetSelectedSampleRate(), 100000000u);
  for (int pod = 0; pod < 16; ++pod) EXPECT_EQ(capture->GetThreshold(pod), 1200);
  EXPECT_TRUE(device.Has("paSetLAThresholdEx(3,1200,15)"));
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 2);
  EXPECT_EQ(capture->TriggerRecord().flags() & 1u, 1u);
  EXPECT_GE(info.count(), 1);
  // The page with four PODs of 16 has 64 channels.
  EXPECT_EQ(capture->GetChannelCount(), 64);
}

TEST_F(QuickEnvTest, ChannelModeFollowsTheProbeTipsHighestChannel) {
  int position = 0;
  const QuickEnvironment* mmc = FindQuickEnvironment(22, &position);
  ASSERT_NE(mmc, nullptr);
  const QuickEnvironmentTip& la = mmc->tips[1];
  capture->QuickEnvSelect(position, 1, mmc->triggerKind, la.sampleRate, int(la.captureChannels.size()),
                          la.captureChannels.data(), la.podB != 0, mmc->thresholdMv, false);
  EXPECT_EQ(capture->Settings().channelMode, 16);
  // The storage kinds have no trigger page yet: nothing is sent for them.
  EXPECT_TRUE(device.images.empty());
  const QuickEnvironmentTip& probe = mmc->tips[0];
  capture->QuickEnvSelect(position, 0, mmc->triggerKind, probe.sampleRate, int(probe.captureChannels.size()),
                          probe.captureChannels.data(), true, mmc->thresholdMv, false);
  EXPECT_EQ(capture->Settings().channelMode, 32);
}

TEST_F(QuickEnvTest, MaxSampleRateFollowsTheRecordWidth) {
  WideRecordPage wide;
  capture = std::make_unique<XRN_LaCapture>(&wide, &store);
  EXPECT_EQ(capture->MaxSampleRateForChannels(4, false), 4000000000);
  EXPECT_EQ(capture->MaxSampleRateForChannels(20, false), 1000000000);
  EXPECT_EQ(capture->MaxSampleRateForChannels(70, false), 200000000);
  // Time stamps take 32 bits of the record.
  EXPECT_EQ(capture->MaxSampleRateForChannels(7, false), 4000000000);
  EXPECT_EQ(capture->MaxSampleRateForChannels(7, true), 2000000000);
  EXPECT_EQ(capture->MaxSampleRate(20), 1000000000);
}

TEST_F(QuickEnvTest, AValidStrapSettingIsAppliedWhole) {
  qint32 code = -1;
  ASSERT_TRUE(capture->ApplyStrapSetting(ValidStrap(), &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(capture->GetSelectedSampleRate(), 200000000u);
  EXPECT_EQ(capture->GetChannelCount(), 16);
  EXPECT_EQ(capture->GetMemorySize(), 8 * 131072);
  EXPECT_EQ(capture->GetThreshold(0), 1800);
  EXPECT_EQ(capture->GetThreshold(1), 1800);
  EXPECT_EQ(capture->TriggerRecord().triggerPosition(), 25u);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 2);
  const auto* block = reinterpret_cast<const LaTrigBlock*>(capture->TriggerRecord().block());
  EXPECT_TRUE(block->maskBit(LaTrigBlock::RisingEdgeMask, 0, 5));
  EXPECT_FALSE(block->maskBit(LaTrigBlock::FallingEdgeMask, 0, 5));
  EXPECT_FALSE(block->maskBit(LaTrigBlock::RisingEdgeMask, 0, 0));
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(device.images.back().size(), 1180);
}

struct StrapCase {
  const char* what;
  StrapSettingItem item;
  bool accepted;
  int code;
};

void PrintTo(const StrapCase& c, std::ostream* os) { *os << c.what; }

class StrapCaseTest : public QuickEnvTest, public ::testing::WithParamInterface<StrapCase> {};

TEST_P(StrapCaseTest, ReportsTheFirstRefusedItemAndChangesNothing) {
  const StrapCase& c = GetParam();
  const LaCaptureSettings before = capture->Settings();
  const QByteArray recordBefore(reinterpret_cast<const char*>(before.trigger.bytes), LaTrigRecord::kSize);
  device.calls.clear();
  qint32 code = -1;
  EXPECT_EQ(capture->ApplyStrapSetting(With(ValidStrap(), c.item), &code), c.accepted);
  EXPECT_EQ(code, c.code);
  if (c.accepted) return;
  EXPECT_TRUE(device.calls.empty());
  const LaCaptureSettings& after = capture->Settings();
  EXPECT_EQ(after.selectedRate, before.selectedRate);
  EXPECT_EQ(after.channelMode, before.channelMode);
  EXPECT_EQ(after.memoryDepth, before.memoryDepth);
  EXPECT_EQ(after.thresholds, before.thresholds);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after.trigger.bytes), LaTrigRecord::kSize),
            recordBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Items, StrapCaseTest,
    ::testing::Values(
        StrapCase{"rate 3 GHz", {StrapSettingItem::SampleRate, 1, {qulonglong(3000000000ull)}}, false, 0},
        StrapCase{"rate 0", {StrapSettingItem::SampleRate, 1, {qulonglong(0)}}, false, 0},
        StrapCase{"rate not a number", {StrapSettingItem::SampleRate, 1, {"fast"}}, false, 0},
        StrapCase{"rate missing", {StrapSettingItem::SampleRate, 1, {}}, false, 0},
        StrapCase{"channels above the page", {StrapSettingItem::ChannelNumber, 1, {128}}, false, 1},
        StrapCase{"record length 0", {StrapSettingItem::RecordLength, 1, {qlonglong(0)}}, false, 2},
        StrapCase{
            "record beyond memory", {StrapSettingItem::RecordLength, 1, {qlonglong(1) << 20}}, false, 2},
        StrapCase{"threshold 4.6 V", {StrapSettingItem::Thresholds, 1, {4600000}}, false, 3},
        StrapCase{"threshold -0.5 V", {StrapSettingItem::Thresholds, 1, {-500000}}, true, 0},
        StrapCase{"unknown trigger label", {StrapSettingItem::Trigger, 2, {"NONE", 3}}, false, 5},
        StrapCase{"trigger without condition", {StrapSettingItem::Trigger, 1, {"DATA"}}, false, 5},
        StrapCase{"position 150 %", {StrapSettingItem::TriggerPosition, 1, {1.5}}, false, 11},
        StrapCase{"position -10 %", {StrapSettingItem::TriggerPosition, 1, {-0.1}}, false, 11}));

TEST(StrapSettingErrorText, NamesEachCodeOrAnUnknownError) {
  EXPECT_EQ(XRN_LaCapture::StrapSettingErrorText(0), "Sample rate setting invalid!");
  EXPECT_EQ(XRN_LaCapture::StrapSettingErrorText(5), "Trigger settings invalid!");
  EXPECT_EQ(XRN_LaCapture::StrapSettingErrorText(10), "Schmitt circuit setting invalid!");
  EXPECT_EQ(XRN_LaCapture::StrapSettingErrorText(11), "Unknown error!");
}

TEST_F(QuickEnvTest, FirmwareIdListsFollowTheDevicesOrder) {
  device.idLists[16] = {300, 340, 600};
  device.idLists[20] = {820, 600};
  EXPECT_EQ(QueryFirmwareIdList(3, false), (QList<int>{300, 340, 600}));
  EXPECT_EQ(QueryFirmwareIdList2(3), (QList<int>{820, 600}));
  EXPECT_TRUE(QueryFirmwareIdList(3, true).isEmpty());
}

}  // namespace
