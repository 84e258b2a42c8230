// The road of a protocol-analyzer page on the simulated analyzer, through
// the build's run library: the analyzer offers its protocol firmware as the
// page's options, a protocol the page selects loads, and the read queue
// delivers the records that the module turns into the bus script's rows.
#include "CaptureEngine.h"
#include "SimI2CRecordCapture.h"
#include "SimI3CRecordCapture.h"
#include "SimSMBusRecordCapture.h"
#include "SimulatedAnalyzerSession.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/records/QRX_FW_TRIG_INFO.h"
#include "pa/capture/PACapture.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/page/PAOptionDiscovery.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using Cell = cPAI2C_FWData::Cell;

TEST(I2CSimulatedAnalyzerRoad, TheDefaultModelOffersItsProtocolsAndTheirMctpOptions) {
  SimulatedAnalyzerSession session;
  ASSERT_TRUE(session.Start());
  const QList<PAOptionDiscovery::Option> options =
      PAOptionDiscovery::QueryAnalyzerOptions(int(session.Slot()));
  const QList<QPair<int, QString>> expected = {
      {660, "HID over I2C"},
      {600, "I2C"},
      {820, "I3C"},
      {710, "PMBus"},
      {750, "SMBus"},
      {PAOptionDiscovery::kMctpSmbusId, "MCTP over SMBus/I2C"},
      {PAOptionDiscovery::kMctpI3cId, "MCTP over I3C"},
  };
  ASSERT_EQ(options.size(), expected.size());
  for (int i = 0; i < options.size(); ++i) {
    EXPECT_EQ(options.at(i).id, expected.at(i).first) << i;
    EXPECT_EQ(options.at(i).name, expected.at(i).second) << i;
  }
}

// What the read queue delivers, until the bytes of one capture of the
// script are there or the deadline passes.
std::vector<uint8_t> ReadQueueUntil(int slot, size_t wanted) {
  std::vector<uint8_t> bytes;
  QElapsedTimer timer;
  timer.start();
  while (bytes.size() < wanted && timer.elapsed() < 20000) {
    quint32* data = nullptr;
    qint32 length = 0;
    if (DeviceApi::paReadQueueData(slot, &data, &length) && data && length > 0) {
      const uint8_t* at = reinterpret_cast<const uint8_t*>(data);
      bytes.insert(bytes.end(), at, at + length);
    } else {
      QThread::msleep(5);
    }
  }
  return bytes;
}

// The page's LA-mode byte decides both the record size the module reads
// and, through the run library's pure-LA-mode bit, the records the
// firmware sends: with and without the channels the rows are the script's.
class I2CSimulatedAnalyzerRoadLaMode : public ::testing::TestWithParam<bool> {};

TEST_P(I2CSimulatedAnalyzerRoadLaMode, TheSelectedI2CFirmwareSendsTheScriptAsRows) {
  const bool laMode = GetParam();
  SimulatedAnalyzerSession session;
  ASSERT_TRUE(session.Start());
  const int slot = int(session.Slot());
  ASSERT_TRUE(SelectDeviceProtocol(slot, 600));
  constexpr quint64 kRate = 50000000;
  // What a protocol page's capture start tells the run library.
  ASSERT_TRUE(DeviceApi::paSetSampleRate(slot, kRate));
  ASSERT_TRUE(DeviceApi::paEnablePureLAMode(slot, laMode));
  ASSERT_TRUE(DeviceApi::paEnableLAMode(slot, false));
  ASSERT_TRUE(DeviceApi::paSendCmd(slot, 1, nullptr, 0));

  I2CTestCapture capture(600);
  static_cast<quint8*>(capture.context.GetParamArea())[cProtocolParam::kLaModeAt] = laMode ? 1 : 0;
  ASSERT_EQ(capture.RecordBytes(), laMode ? 16 : 8);
  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = kRate;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(settings, 1);
  ASSERT_GT(truth.i2cTransfers.size(), 3u);
  const std::vector<uint8_t> expected = simanalyzer::SimI2CRecordCapture::make(truth, capture.RecordBytes());

  ASSERT_TRUE(DeviceApi::paInitReadQueue(slot, PACapture::kQueueBlockSize, PACapture::kQueueSize));
  capture.bytes = ReadQueueUntil(slot, expected.size());
  // It streams while it runs, as a bus does: more records follow, and its
  // information block never reports the memory full (finished), which
  // would end the page's run by itself.
  EXPECT_FALSE(ReadQueueUntil(slot, 1).empty());
  QRX_FW_TRIG_INFO info;
  ASSERT_TRUE(ReadDeviceFwInfo(slot, info.bytes));
  EXPECT_FALSE(info.MemoryFull());
  DeviceApi::paStop(slot);
  DeviceApi::paCloseReadQueue(slot);
  // The firmware plays the bus again while it runs: the first capture's
  // records come first.
  ASSERT_GE(capture.bytes.size(), expected.size());
  capture.bytes.resize(expected.size());
  EXPECT_EQ(capture.bytes, expected);

  capture.Capture(PACapture::kQueueSize);
  ASSERT_EQ(capture.RowCount(), qint64(truth.i2cTransfers.size()) + 1);
  EXPECT_EQ(capture.Text(0, Cell::kInfoCell), QStringLiteral("* = NACK"));
  for (size_t i = 0; i < truth.i2cTransfers.size(); ++i) {
    const auto& t = truth.i2cTransfers[i];
    const qint64 r = qint64(i) + 1;
    EXPECT_EQ(capture.Text(r, Cell::kAddressCell),
              QStringLiteral("%1").arg(t.bytes[0] >> 1, 2, 16, QLatin1Char('0')).toUpper());
    const QByteArray data = capture.Row(r).cells[Cell::kDataCell].toByteArray();
    ASSERT_EQ(data.size(), 1 + 2 * int(t.bytes.size() - 1));
    for (size_t b = 1; b < t.bytes.size(); ++b) EXPECT_EQ(quint8(data[int(b)]), t.bytes[b]);
  }
}

INSTANTIATE_TEST_SUITE_P(LaChannels, I2CSimulatedAnalyzerRoadLaMode, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithLaChannels" : "ProtocolOnly");
                         });

// The other protocols of the model take the same road: what their module
// reads is what the analyzer's firmware of that protocol sends.
struct OtherProtocol {
  const char* name;
  uint32_t id;
  std::vector<uint8_t> (*records)(const simanalyzer::SampleTruth&);
};

class SimulatedAnalyzerProtocolRoad : public ::testing::TestWithParam<OtherProtocol> {};

TEST_P(SimulatedAnalyzerProtocolRoad, TheSelectedFirmwareSendsItsRecordsAndTheModuleMakesRows) {
  SimulatedAnalyzerSession session;
  ASSERT_TRUE(session.Start());
  const int slot = int(session.Slot());
  ASSERT_TRUE(SelectDeviceProtocol(slot, GetParam().id));
  const std::vector<uint8_t> expected =
      GetParam().records(simanalyzer::CaptureEngine::capture(simanalyzer::CaptureSettings{}, 1));
  ASSERT_FALSE(expected.empty());

  ASSERT_TRUE(DeviceApi::paInitReadQueue(slot, PACapture::kQueueBlockSize, PACapture::kQueueSize));
  I2CTestCapture capture(int(GetParam().id));
  capture.bytes = ReadQueueUntil(slot, expected.size());
  DeviceApi::paStop(slot);
  DeviceApi::paCloseReadQueue(slot);
  ASSERT_GE(capture.bytes.size(), expected.size());
  capture.bytes.resize(expected.size());
  EXPECT_EQ(capture.bytes, expected);
  capture.Capture(PACapture::kQueueSize);
  EXPECT_GT(capture.RowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, SimulatedAnalyzerProtocolRoad,
    ::testing::Values(OtherProtocol{"SMBus", 750,
                                    [](const simanalyzer::SampleTruth& t) {
                                      return simanalyzer::SimSMBusRecordCapture::make(t, 16);
                                    }},
                      OtherProtocol{"HIDOverI2C", 660,
                                    [](const simanalyzer::SampleTruth& t) {
                                      return simanalyzer::SimI2CRecordCapture::make(t, 16);
                                    }},
                      OtherProtocol{"I3C", 820,
                                    [](const simanalyzer::SampleTruth&) {
                                      return simanalyzer::SimI3CRecordCapture::make(16);
                                    }}),
    [](const ::testing::TestParamInfo<OtherProtocol>& info) { return std::string(info.param.name); });

}  // namespace
