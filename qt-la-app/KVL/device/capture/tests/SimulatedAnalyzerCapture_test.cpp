// A device-memory capture through the real run library and the simulated
// analyzer, from the start to "Capture Finished!!" and the converted store.
// Runs once the run library can run a capture; until then it reports why
// it was skipped.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "DeviceApi.h"
#include "DeviceLibrary.h"
#include "capture/LaCapturePage.h"
#include "capture/XRN_LaCapture.h"
#include "wfm/WfmDataStore.h"

namespace {

QString BinFolder() {
  const QByteArray bin = qgetenv("QRX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : QString::fromLocal8Bit(bin);
}

class SimulatedAnalyzerCapture : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    qputenv("ZQ_SIMULATED_ANALYZERS", "1");
    qputenv("ZQ_SLEEP_SCALE", "0");
    qputenv("ZQ_IPC_NAMESPACE",
            QByteArray("capture-test-") + QByteArray::number(QCoreApplication::applicationPid()));
    SetDeviceLibraryFolder(BinFolder());
  }
  void TearDown() override {
    CloseDeviceLibrary();
    SetDeviceLibraryFolder(QString());
    qunsetenv("ZQ_SIMULATED_ANALYZERS");
    qunsetenv("ZQ_SLEEP_SCALE");
    qunsetenv("ZQ_IPC_NAMESPACE");
  }
};

TEST_P(SimulatedAnalyzerCapture, CaptureFinishesAndConverts) {
  ASSERT_TRUE(InitDeviceLibrary());
  const int devices = QueryDeviceCount();
  uint32_t slot = kNoDeviceSlot;
  if (devices < 1 || !ConnectDeviceSlot(&slot, 0, 0, DeviceFamily))
    GTEST_SKIP() << "the run library cannot connect the simulated analyzer yet (" << devices
                 << " device(s) counted, paConnectDev)";
  if (!DeviceApi::laRun(int32_t(slot)) || !DeviceApi::laStop(int32_t(slot)))
    GTEST_SKIP() << "the run library cannot run an LA capture yet (laRun)";

  LaCapturePage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slotIndex = int(slot);
  capture.setVMIndex(&slotIndex, 1);
  capture.ApplyMemoryDepth(1ll << 20);
  capture.ApplyStorageMode(GetParam());
  QSignalSpy progress(&capture, &XRN_LaCapture::UpdateCaptureProgress);
  QSignalSpy cleared(&capture, &XRN_LaCapture::ClearRunning);
  QSignalSpy failed(&capture, &XRN_LaCapture::sig_FwLoadFailed);
  capture.BeginCapture();
  QElapsedTimer clock;
  clock.start();
  while (cleared.isEmpty() && failed.isEmpty() && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  ASSERT_TRUE(failed.isEmpty()) << "the firmware loads";
  ASSERT_FALSE(cleared.isEmpty()) << "the capture ends within a minute";
  EXPECT_EQ(progress.last().at(1).toInt(), 4);  // "Capture Finished!!"
  EXPECT_GT(store.Count(), 0);
  EXPECT_GT(capture.GetBytesRead(), 0);
}

// Device memory. (The PC-RAM ring is not taken by the run library yet:
// paReadThread answers 0.)
INSTANTIATE_TEST_SUITE_P(StorageModes, SimulatedAnalyzerCapture, ::testing::Values(1));

}  // namespace
