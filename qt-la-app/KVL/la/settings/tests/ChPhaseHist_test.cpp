#include <gtest/gtest.h>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <map>
#include <vector>

#include "device/DeviceApi.h"
#include "device/capture/tests/FakeDevice.h"
#include "la/settings/ChPhaseHist.h"
#include "la/settings/DeskewHistogram.h"
#include "la/waveform/WaveformArea.h"

#include "SimDeskewCapture.h"

namespace {

// One 1280-byte block whose trigger record is 16 (t = 0): channel rows
// toggle at the given bins (bin 41 + k - 16 for record k).
std::vector<uchar> Block(const std::map<int, std::vector<int>>& binsByChannel) {
  std::vector<uchar> b(DeskewHistogram::kBlockBytes, 0);
  b[3] = 0x80;         // the data starts here
  b[16 * 32 + 3] = 0;  // trigger nibble 0
  for (const auto& [channel, bins] : binsByChannel) {
    for (int bin : bins) {
      const int k = bin - 41 + 16;
      for (int r = k; r < 40; ++r) {
        uchar* word = &b[size_t(r * 32 + 28 - 4 * (channel / 32))];
        word[(channel % 32) / 8] ^= uchar(1 << (channel % 8));
      }
    }
  }
  return b;
}

TEST(DeskewHistogram, SyntheticBlocksGiveTheProposals) {
  const std::map<int, std::vector<int>> bins = {
      {0, {38}},                      // lag candidate at 0
      {1, {41}},                      // lag 416.667
      {2, {42}},                      // lag 833.333
      {3, {41, 42, 43}},              // lead 416.667
      {4, {40, 41, 42, 43}},          // lead 833.333
      {5, {39, 40, 41, 42, 43}},      // nothing empty
      {6, {38, 39, 40, 41, 42, 43}},  // the reference
  };
  const std::vector<uchar> block = Block(bins);
  DeskewHistogram h(64);
  h.Accumulate(block.data(), qint64(block.size()), true);
  EXPECT_EQ(h.Bin(1, 41), 1);
  EXPECT_EQ(h.Bin(2, 42), 1);
  const std::vector<qint32> r = h.ComputeDeskew(6);
  ASSERT_EQ(r.size(), 68u);
  const qint32 expected[] = {0, -468, -858, 468, 858, DeskewHistogram::kNoResult, 0};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(r[size_t(c)], expected[c]) << c;
  EXPECT_EQ(r[64], 0) << "clock rows are not measured";
  // Without a word with bit 31 nothing is added.
  std::vector<uchar> quiet(block.size(), 0);
  h.Accumulate(quiet.data(), qint64(quiet.size()), false);
  EXPECT_EQ(h.Bin(1, 41), 1);
}

// The dialog inside a page, on the scripted device of slot 3.
class ChPhaseHistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.Install();
    DeviceApi::table.paSelectProtocol = [](int32_t s, uint32_t id) {
      fakedevice::Note("paSelectProtocol", s, id);
      return true;
    };
    page.setAccessibleName("VirtualSubWindow");
    area.AddChannelLabel("SCLK", 5);
  }
  void TearDown() override { DeviceApi::Clear(); }
  std::unique_ptr<ChPhaseHist> Make() {
    const qint32 thresholds[4] = {1600, 1600, 900, 900};
    auto h = std::make_unique<ChPhaseHist>(3, &area, 64, false, thresholds, 4, &page);
    h->SetSettleMs(0);
    h->onUpdateDisplayType(0);
    return h;
  }
  static QByteArray Info(quint32 units, bool ended) { return FakeDevice::FwBlock(units, ended, 0); }

  FakeDevice device;
  QWidget page;
  WaveformArea area{1, 64, 2, &page};
};

TEST_F(ChPhaseHistTest, PreparesTheDeviceInOrderAndTriggersOnTheClockLabel) {
  auto h = Make();
  EXPECT_EQ(h->ReferenceRow(), 5) << "the label SCLK";
  device.fwBlocks = {Info(0, false)};
  h->on_bnCapture_clicked();
  const std::vector<std::string> order = {"paSelectProtocol(3,",
                                          "paSetPassCnt(3,0)",
                                          "paSetChannelDeskew(3,",
                                          "paSetDDRParam(3,4,1)",
                                          "paSetLAThresholdEx(3,1600,0)",
                                          "paSetLAThresholdEx(3,900,3)",
                                          "paSendCmd(3,6,0)",
                                          "paSendCmd(3,1,88)",
                                          "laRun(3)"};
  size_t at = 0;
  for (const std::string& call : order) {
    while (at < device.calls.size() && device.calls[at].compare(0, call.size(), call) != 0) ++at;
    ASSERT_LT(at, device.calls.size()) << call;
  }
  EXPECT_EQ(device.CallsOf("paSetChannelDeskew").front(),
            "paSetChannelDeskew(3," + std::string(256, '0') + ",128)");
  ASSERT_FALSE(device.images.empty());
  const QByteArray& block = device.images.back();
  ASSERT_EQ(block.size(), 88);
  EXPECT_EQ(uchar(block[39]), 0x80);
  EXPECT_EQ(uchar(block[48]), 0x20) << "rising edge of channel 5";
  EXPECT_EQ(h->StatusText(), "Capturing...0.00%");
  // Closing stops the capture.
  device.calls.clear();
  h->close();
  EXPECT_TRUE(device.Has("laStop(3)"));
  EXPECT_FALSE(h->IsRunning());
}

TEST_F(ChPhaseHistTest, TriggerBlockMarksClockInputsFrom128) {
  const QByteArray b = ChPhaseHist::TriggerBlock(64 + 2, 64, false);
  EXPECT_EQ(uchar(b[68 + 130 / 8]), 1 << (130 % 8));
  EXPECT_EQ(uchar(b[39]), 0x80);
}

TEST_F(ChPhaseHistTest, EitherEdgeRunsTwoCapturesAndTheProgressReadsInHundredths) {
  auto h = Make();
  h->RowButton(5)->click();  // the reference row: rising -> falling
  h->RowButton(5)->click();  // -> either
  ASSERT_EQ(h->EdgeCode(), 5);
  const std::vector<uchar> block = Block({{1, {41}}, {5, {38, 39, 40, 41, 42, 43}}});
  device.memory = block;
  const quint32 full = quint32(ChPhaseHist::kBufferSize / 64);
  device.fwBlocks = {Info(0, false), Info(78971, false), Info(full / 2, true), Info(0, false),
                     Info(full / 2, true)};
  h->on_bnCapture_clicked();
  h->onTimer();
  EXPECT_EQ(h->Progress(), 1205);
  EXPECT_EQ(h->StatusText(), "Capturing...12.05%");
  h->onTimer();  // first pass ends, the falling-edge pass starts
  EXPECT_EQ(device.CallsOf("laRun").size(), 2u);
  EXPECT_TRUE(h->IsRunning());
  h->onTimer();
  EXPECT_EQ(h->Progress(), 7500);
  EXPECT_FALSE(h->IsRunning());
  EXPECT_EQ(h->StatusText(), "Capture Finished!");
  EXPECT_EQ(h->Results()[1], -468);
  // The spin box of channel 1 shows the proposal; Accept hands over 64 results.
  EXPECT_EQ(h->RowSpinBox(1)->value(), -6);
  QSignalSpy accepted(h.get(), &ChPhaseHist::sig_UpdateTuningInfo);
  h->findChild<QPushButton*>("bnOK")->click();
  ASSERT_EQ(accepted.count(), 1);
  EXPECT_EQ(accepted[0][1].toInt(), 64);
}

TEST_F(ChPhaseHistTest, ShortReadOnTheHeaderedConnectionCountsNoNegativeBytes) {
  page.setProperty("ConnectionMode", 2);
  auto h = Make();
  device.memory.assign(100, 0xFF);
  device.fwBlocks = {Info(0, false), Info(2, true)};
  h->on_bnCapture_clicked();
  h->onTimer();
  EXPECT_FALSE(h->IsRunning());
  EXPECT_EQ(h->Status(), 0);
  EXPECT_EQ(h->Histogram().Bin(0, 41), 0);
}

}  // namespace

namespace {

// The simulated analyzer's deskew firmware gives the proposals its knobs set.
TEST(DeskewHistogram, SimulatedDeskewFirmwareGivesTheKnobSteps) {
  simanalyzer::SimFaults faults;
  faults.apply("skew5=-6");
  faults.apply("skew9=11");
  faults.apply("skew40=-11");
  faults.apply("skew70=6");
  faults.apply("skew3=99");
  const std::vector<uint8_t> bytes = simanalyzer::SimDeskewCapture::make(faults, 8);
  DeskewHistogram h(128);
  h.Accumulate(bytes.data(), qint64(bytes.size()), true);
  const std::vector<qint32> r = h.ComputeDeskew(128);  // clock input 0
  EXPECT_EQ(r[5], -468);
  EXPECT_EQ(r[9], 858);
  EXPECT_EQ(r[40], -858);
  EXPECT_EQ(r[70], 468);
  EXPECT_EQ(r[3], DeskewHistogram::kNoResult);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(h.Bin(128, 41), 8) << "clock input 0 switches at the reference edge of every block";
}

}  // namespace
