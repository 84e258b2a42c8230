// Captures into the device memory and into the PC's memory through the real
// run library and the simulated analyzer, from the start to "Capture
// Finished!!" and the converted store, which must hold exactly what the
// analyzer sent.
#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"

namespace {

// The bytes of the last capture the simulated analyzer sent, from its log.
std::vector<uint8_t> SentCapture(const QString& folder) {
  const QStringList files = QDir(folder).entryList({QStringLiteral("sim*.capture")}, QDir::Files);
  if (files.size() != 1) return {};
  QFile file(folder + "/" + files.first());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  return std::vector<uint8_t>(all.begin(), all.end());
}

// The store the conversion makes of the bytes when it reads them directly.
std::vector<StoreRecord> ReferenceStore(const std::vector<uint8_t>& bytes,
                                        const XRNConvertWfmThread::Settings& settings) {
  WfmDataStore store;
  store.Create();
  MemoryCaptureSource source(bytes, 1 << 20);
  std::vector<uchar> buffer(1 << 20);
  XRNConvertWfmThread thread(store, source, buffer.data(), buffer.size(), settings);
  thread.run();
  return StoreContents(store);
}

struct CaptureCase {
  const char* name;
  int storageMode;
  qint64 memoryDepth;
  bool starts;
};

void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class SimulatedAnalyzerCapture : public ::testing::TestWithParam<CaptureCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simLog.isValid());
    sim.SetVariable("ZQ_SIM_BLOCK_LOG", simLog.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.CanCapture());
  }
  QTemporaryDir simLog;
  SimulatedAnalyzerSession sim;
};

TEST_P(SimulatedAnalyzerCapture, CaptureFinishesAndConverts) {
  const CaptureCase& c = GetParam();
  LaCapturePage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slotIndex = int(sim.Slot());
  capture.setVMIndex(&slotIndex, 1);
  capture.ApplyMemoryDepth(c.memoryDepth);
  capture.ApplyStorageMode(c.storageMode);
  QSignalSpy progress(&capture, &XRN_LaCapture::UpdateCaptureProgress);
  QSignalSpy cleared(&capture, &XRN_LaCapture::ClearRunning);
  QSignalSpy failed(&capture, &XRN_LaCapture::sig_FwLoadFailed);
  capture.BeginCapture();
  WaitFor([&] { return !cleared.isEmpty() || !failed.isEmpty(); });
  if (!c.starts) {
    // A ring the run library does not take fails the start instead of
    // finishing an empty capture.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(capture.IsRunning());
    EXPECT_EQ(store.Count(), 0);
    return;
  }
  ASSERT_TRUE(failed.isEmpty()) << "the firmware loads";
  ASSERT_FALSE(cleared.isEmpty()) << "the capture ends within a minute";
  EXPECT_EQ(progress.last().at(1).toInt(), 4);  // "Capture Finished!!"
  if (c.storageMode == 0) {
    // Polled through the read thread's states before the data was complete.
    const bool polled = std::any_of(progress.begin(), progress.end(), [](const QList<QVariant>& args) {
      return (args.at(1).toInt() & (1 << 24)) != 0;
    });
    EXPECT_TRUE(polled);
  }
  std::vector<uint8_t> sent = SentCapture(simLog.path());
  ASSERT_FALSE(sent.empty()) << "the analyzer logged its capture";
  // The device memory holds the memory depth; the PC's ring all of it.
  if (c.storageMode == 1 && sent.size() > size_t(capture.GetEffectiveCaptureSize()))
    sent.resize(size_t(capture.GetEffectiveCaptureSize()));
  EXPECT_EQ(capture.GetBytesRead(), qint64(sent.size()));
  const std::vector<StoreRecord> expected = ReferenceStore(sent, capture.ConversionSettings());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(StoreContents(store), expected);
}

// The PC-RAM ring is a share of the memory depth (64 / (16 + 64 + 64) of it
// at 16 channels) and the run library takes no ring below 4 MiB.
INSTANTIATE_TEST_SUITE_P(StorageModes, SimulatedAnalyzerCapture,
                         ::testing::Values(CaptureCase{"PcRam", 0, 32ll << 20, true},
                                           CaptureCase{"DeviceMemory", 1, 1ll << 20, true},
                                           CaptureCase{"PcRamRingTooSmall", 0, 1ll << 20, false}),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
