#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "SimStorageProbe.h"
#include "WaitFor.h"
#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "pa/capture/PACapture.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PAFilterModel.h"
#include "pages/PageHost.h"

namespace {

const PAProtocolDescriptor kTable[] = {PATestModule::Descriptor(600), PAProtocolDescriptor{}};

// The main window as far as a page sees it: it counts auto-saves the way
// the real one does (through the page's counter) and the stops it hears of.
class TestHost : public QWidget, public PageHost {
 public:
  TestHost() { setAccessibleName(QStringLiteral("KVLMainWindow")); }
  bool IsCurrentPageBusy() override { return false; }
  bool IsClosing() const override { return false; }
  bool SavePageBeforeClose(QMdiSubWindow*) override { return true; }
  void NotifySubWinClose() override {}
  void ReleaseUnusedDevice(VirtualSubWindow*, int) override {}
  void UpdateAvailableMemory() override {}
  int FileJobProgress() const override { return 0; }
  void SetFileJobProgress(int) override {}
  void AutoSavePage(QMdiSubWindow*, bool paLogger) override {
    ++page->AutoSaveCounter;
    (paLogger ? loggerSaves : saves)++;
  }
  void PageCaptureStopped(VirtualSubWindow*) override { ++stops; }

  PASubWindow* page = nullptr;
  int saves = 0;
  int loggerSaves = 0;
  int stops = 0;
};

decltype(DeviceApi::table.paGetInfo) simGetInfo = nullptr;
// Reads of the device's trigger information block, and whether its marker
// is taken out.
std::atomic<int> trigInfoReads{0};
std::atomic<bool> trigInfoWithoutMarker{false};

// The simulated probe's answers, plus a main list that offers protocol 600.
bool GetInfo(int32_t slot, int32_t item, void* buffer) {
  if (item == zqlarun::kInfoMainListCount) {
    *static_cast<int32_t*>(buffer) = 1;
    return true;
  }
  if (item == zqlarun::kInfoMainListEntry) {
    auto* record = static_cast<uint8_t*>(buffer);
    if (qFromLittleEndian<int32_t>(record) != 0) return false;
    std::strncpy(reinterpret_cast<char*>(record + 4), "I2C", 16);
    qToLittleEndian<int32_t>(600, record + 20);
    return true;
  }
  const bool ok = simGetInfo(slot, item, buffer);
  if (item == zqlarun::kInfoFirmwareInfo) {
    ++trigInfoReads;
    if (trigInfoWithoutMarker) std::memset(buffer, 0, 4);
  }
  return ok;
}

// Settings-record offsets the page's run control reads.
constexpr int kMode = 276;
constexpr int kRepeat = 284;
constexpr int kRepeatTimes = 288;
constexpr int kLineStop = 312;
constexpr int kLineChoice = 316;
constexpr int kLineCustom = 320;

class PASubWindowCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qRegisterMetaType<QRX_FW_TRIG_INFO>("QRX_FW_TRIG_INFO");
    knobs.recordsPerDevice = 400000 * 512;
    knobs.blocksPerSecond = 200;
    probe = std::make_unique<SimStorageProbe>(knobs);
    simGetInfo = DeviceApi::table.paGetInfo;
    DeviceApi::table.paGetInfo = GetInfo;
    host = std::make_unique<TestHost>();
    page = new PASubWindow(host.get(), VirtualSubWindow::KindPa, kTable);
    host->page = page;
    page->SlotNumber[0] = 0;
    page->SlotSerial[0] = QStringLiteral("SIM1");
    ASSERT_TRUE(page->InitPage());
    record = QByteArray(40960, '\0');
    PASubWindow::SetDiskSpaceTest([this] { return diskSpace; });
  }
  void TearDown() override {
    trigInfoWithoutMarker = false;
    host.reset();
    PASubWindow::SetDiskSpaceTest(nullptr);
    PASubWindow::SetStopWaitLimitMs(30000);
    probe.reset();
    DeviceApi::Clear();
  }
  void Store() { page->SettingStore()->Save(600, record.data(), record.size()); }
  void Set32(int offset, qint32 v) { qToLittleEndian<qint32>(v, record.data() + offset); }
  void Start() {
    Store();
    page->onCaptureStart();
    ASSERT_TRUE(WaitFor([&] { return page->IsCaptureRunning(); }, 20000));
    // The tests run the once-a-second check themselves.
    page->ProgressTimer()->stop();
  }
  QStringList MarkerTexts() {
    QStringList out;
    // The marker rows' text is in the last column of the page's view.
    auto* model = page->Form()->tableView->model();
    for (int r = 0; r < model->rowCount(); ++r)
      out.append(model->index(r, model->columnCount() - 1).data().toString());
    return out;
  }

  SimStorageProbe::Knobs knobs;
  std::unique_ptr<SimStorageProbe> probe;
  std::unique_ptr<TestHost> host;
  PASubWindow* page = nullptr;
  QByteArray record;
  bool diskSpace = true;
};

}  // namespace

TEST(PASubWindowCaptureRules, FirmwareRingSizeAndLoggerPageName) {
  EXPECT_EQ(PASubWindow::CaptureFirmwareId(600, 0), 600);
  for (int id : {890, 1890, 2530, 3030})
    EXPECT_EQ(PASubWindow::CaptureFirmwareId(id, 1), PASubWindow::kNoFirmware);
  EXPECT_EQ(PASubWindow::CaptureFirmwareId(0x210044C, 0), 0x210044C);
  EXPECT_EQ(PASubWindow::CaptureFirmwareId(0x210044C, 2), 0x210047E);

  const std::pair<qint64, int> rings[] = {{0, 0x10000},   {1 << 30, 0x10000}, {4096, 0x10000},
                                          {2048, 0x8000}, {1024, 0x4000},     {1000, 0x2000}};
  for (const auto& [bytes, ring] : rings) EXPECT_EQ(PASubWindow::RingSizeFor(bytes), ring) << bytes;

  QString page;
  PASubWindow::LoggerPageFileName(QStringLiteral("/w/I2C_1.tmp.LOG"), page);
  EXPECT_EQ(page, QStringLiteral("/w/I2C_1.KWF"));
  PASubWindow::LoggerPageFileName(QStringLiteral("/w/I2C_2.LOG"), page);
  EXPECT_EQ(page, QStringLiteral("/w/I2C_2.KWF"));
}

TEST_F(PASubWindowCaptureTest, ARunGoesFromStartedToStoppedAndTheWorkerGoesAfterItsThread) {
  QSignalSpy enable(page, &VirtualSubWindow::sig_CaptureEnable);
  Start();
  EXPECT_EQ(MarkerTexts().value(0), QStringLiteral("*** Capture Started"));
  EXPECT_TRUE(page->DisplayRefreshTimer()->isActive());
  ASSERT_TRUE(WaitFor([&] { return probe->Delivered(0).size() >= 8 * 4096; }));
  // The worker's ClearRunning is not yet the end: the page still holds it.
  page->StopCapture(false);
  EXPECT_FALSE(page->IsCaptureRunning());
  EXPECT_TRUE(page->IsCaptureThreadFinished());
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  const QStringList rows = MarkerTexts();
  EXPECT_EQ(rows.first(), QStringLiteral("*** Capture Started"));
  EXPECT_EQ(rows.last(), QStringLiteral("*** Capture Stopped"));
  // Between them the rows the protocol module decoded from the device's
  // records, as many as the decoder wrote to the page's report list.
  ASSERT_GT(rows.size(), 2);
  EXPECT_EQ(rows.size(), page->MainRecordCount());
  EXPECT_FALSE(rows.at(1).startsWith(QStringLiteral("***")));
  page->UpdateStatusBar();
  EXPECT_EQ(page->PacketLabel()->text(), QStringLiteral("Packet: %1 (E:0)").arg(rows.size() - 2));
  EXPECT_TRUE(WaitFor([&] { return host->stops == 1; }));
  EXPECT_TRUE(page->HasForcedStopCopy()) << "the worker's forced-stop block is kept";
  EXPECT_EQ(host->saves, 0) << "no repetition, no auto-save";
  ASSERT_GE(enable.count(), 2);
  EXPECT_TRUE(enable.first().at(0).toBool());
  EXPECT_FALSE(enable.last().at(0).toBool());
}

TEST_F(PASubWindowCaptureTest, ThreeRepetitionsSaveFlushAndResumeBothTablesThenEnd) {
  Set32(kMode, 0);
  record[kRepeat] = 1;
  Set32(kRepeatTimes, 3);
  record[kLineStop] = 1;
  Set32(kLineChoice, 0);
  Set32(kLineCustom, 1);  // the start row alone reaches it
  Start();
  ASSERT_EQ(page->RecordLimit(), 1);
  EXPECT_EQ(MarkerTexts().value(0), QStringLiteral("*** Repetitive 1 times"));
  for (int step = 2; step <= 3; ++step) {
    SCOPED_TRACE(step);
    page->CheckCaptureLimits();
    EXPECT_EQ(host->saves, step - 1);
    // The flushed report starts again with the repetition's marker.
    EXPECT_EQ(MarkerTexts().value(0), QStringLiteral("*** Repetitive %1 times").arg(step));
    EXPECT_TRUE(page->IsTableLive(0));
    EXPECT_TRUE(page->IsTableLive(1)) << "the second table follows the run again";
    EXPECT_TRUE(page->Form()->tableView_2->isEnabled());
    EXPECT_FALSE(page->IsCapturePaused());
    EXPECT_TRUE(page->IsCaptureRunning());
  }
  // The third stop condition ends the run; the stop saves the last one.
  page->CheckCaptureLimits();
  EXPECT_FALSE(page->IsCaptureRunning());
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  EXPECT_EQ(host->saves, 3);
  EXPECT_EQ(MarkerTexts().last(), QStringLiteral("*** Capture Stopped"));
}

TEST_F(PASubWindowCaptureTest, ALoggerAtItsRecordLimitFlushesAndGoesOn) {
  Set32(kMode, 1);
  record[kLineStop] = 1;
  Set32(kLineCustom, 1);
  Start();
  for (int step = 0; step < 3; ++step) {
    page->CheckCaptureLimits();
    EXPECT_TRUE(page->IsCaptureRunning());
    EXPECT_TRUE(page->IsLimitReached());
  }
  EXPECT_EQ(host->saves, 3);
  // The flushed report starts with the marker; the run's rows follow it.
  EXPECT_EQ(MarkerTexts().value(0), QStringLiteral("*** Repetitive 4 times"));
  page->StopCapture(false);
  EXPECT_EQ(page->CaptureWorker(), nullptr);
}

TEST_F(PASubWindowCaptureTest, AFullDeviceStopsTheRunWithoutRepetition) {
  // A device whose memory fills after 20 blocks.
  page->SlotNumber[0] = 32;
  probe.reset();
  knobs.fullAfterBlocks = 20;
  probe = std::make_unique<SimStorageProbe>(knobs);
  DeviceApi::table.paGetInfo = GetInfo;
  page->SlotNumber[0] = 0;
  record[kRepeat] = 1;
  Set32(kRepeatTimes, 5);
  Start();
  ASSERT_TRUE(WaitFor([&] { return probe->Delivered(0).size() >= 20 * 4096; }));
  // The once-a-second check reads the device's trigger information.
  page->UpdateCaptureProgress();
  EXPECT_TRUE(page->IsDeviceMemoryFull());
  EXPECT_FALSE(page->IsCaptureRunning());
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  EXPECT_EQ(MarkerTexts().last(), QStringLiteral("*** Capture Stopped"));
  EXPECT_EQ(host->saves, 0) << "a full device is neither repeated nor auto-saved";
}

TEST_F(PASubWindowCaptureTest, LowDiskSpaceEndsTheRunWithItsOwnStopRow) {
  record[kRepeat] = 1;
  Set32(kRepeatTimes, 5);
  Start();
  diskSpace = false;
  page->CheckCaptureLimits();
  EXPECT_FALSE(page->IsCaptureRunning());
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  EXPECT_EQ(MarkerTexts().last(), QStringLiteral("*** Disk space less then 100MB"));
}

TEST_F(PASubWindowCaptureTest, RowsThroughTheOldRowSlotsStopTheCapture) {
  Start();
  // As the worker would send it: from another thread.
  std::thread sender([&] { page->AddRow(nullptr); });
  sender.join();
  EXPECT_TRUE(WaitFor([&] { return !page->IsCaptureRunning() && page->CaptureWorker() == nullptr; }));
  EXPECT_EQ(page->CaptureWorker(), nullptr);
}

TEST_F(PASubWindowCaptureTest, APageWithoutADeviceDoesNotStart) {
  page->SlotNumber[0] = 32;
  page->onCaptureStart();
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  EXPECT_FALSE(page->DisplayRefreshTimer()->isActive());
}

TEST_F(PASubWindowCaptureTest, ClosingAPageMidCaptureStopsAndJoinsTheCapture) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return probe->Delivered(0).size() >= 4 * 4096; }));
  delete page;
  page = nullptr;
  host->page = nullptr;
  EXPECT_GE(probe->CountCalls(QStringLiteral("paCloseReadQueue(0)")), 1);
}

TEST_F(PASubWindowCaptureTest, TheToolBarRunsAndStopsACapture) {
  Store();
  QAction* run = page->Frame()->findChild<QAction*>(QStringLiteral("actionRun"));
  QAction* stop = page->Frame()->findChild<QAction*>(QStringLiteral("actionStop"));
  ASSERT_TRUE(run && stop);
  EXPECT_FALSE(stop->isEnabled());
  run->trigger();
  ASSERT_TRUE(WaitFor([&] { return page->IsCaptureRunning() && stop->isEnabled(); }, 20000));
  EXPECT_FALSE(run->isEnabled());
  stop->trigger();
  EXPECT_FALSE(page->IsCaptureRunning());
  EXPECT_EQ(MarkerTexts().last(), QStringLiteral("*** Capture Stopped"));
}

TEST_F(PASubWindowCaptureTest, ALoggerFileStepSavesAndFlushesUnlessItIsTheLastFile) {
  page->AppendMarkerRow(QStringLiteral("Capture Started"), quint64(-1));
  bool busy = true;
  page->DoDir_PauseCaptureRunning(&busy, false);
  EXPECT_FALSE(busy);
  EXPECT_EQ(host->loggerSaves, 1);
  EXPECT_EQ(MarkerTexts(), QStringList{QStringLiteral("*** Repetitive 2 times")});
  busy = true;
  page->DoDir_PauseCaptureRunning(&busy, true);
  EXPECT_FALSE(busy);
  EXPECT_EQ(host->loggerSaves, 2);
  EXPECT_EQ(MarkerTexts(), QStringList{QStringLiteral("*** Repetitive 2 times")})
      << "the last file keeps its rows";
}

TEST_F(PASubWindowCaptureTest, TheDeviceBarShowsTheDeviceMemoryOnlyForABlockWithItsMarker) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return probe->Delivered(0).size() >= 4 * 4096; }));
  page->UpdateDeviceProgress();
  EXPECT_FALSE(page->DeviceBar()->isHidden());
  EXPECT_TRUE(page->DeviceBar()->format().startsWith(QStringLiteral("Device memory ")));
  EXPECT_TRUE(page->DeviceBar()->styleSheet().startsWith(QStringLiteral("border:1px solid grey")));
  trigInfoWithoutMarker = true;
  page->UpdateDeviceProgress();
  EXPECT_TRUE(page->DeviceBar()->isHidden());
  trigInfoWithoutMarker = false;
  page->UpdateDeviceProgress();
  EXPECT_FALSE(page->DeviceBar()->isHidden());
  page->StopCapture(false);
  page->UpdateDeviceProgress();
  EXPECT_TRUE(page->DeviceBar()->isHidden()) << "no run, no bar";
}

TEST_F(PASubWindowCaptureTest, LoggerModesReadTheDeviceBlockOnEverySecondCallOnly) {
  Set32(kMode, 1);
  // A logger run without its log file ends through its record limit.
  record[kLineStop] = 1;
  Set32(kLineCustom, 1);
  Start();
  PASubWindow::ResetDeviceProgressCalls();
  const int before = trigInfoReads.load();
  for (int i = 0; i < 6; ++i) page->UpdateDeviceProgress();
  EXPECT_EQ(trigInfoReads.load() - before, 3);
  page->CheckCaptureLimits();
  ASSERT_TRUE(page->IsLimitReached());
  page->StopCapture(false);
  ASSERT_EQ(page->CaptureWorker(), nullptr);
}

TEST_F(PASubWindowCaptureTest, TheAnalyzerModeReadsTheDeviceBlockOnEveryCall) {
  Start();
  const int mode0 = trigInfoReads.load();
  for (int i = 0; i < 4; ++i) page->UpdateDeviceProgress();
  EXPECT_EQ(trigInfoReads.load() - mode0, 4);
  page->StopCapture(false);
}

TEST_F(PASubWindowCaptureTest, TheElapsedTimeRunsWithTheCaptureAndStaysAfterIt) {
  Start();
  page->UpdateStatusBar();
  EXPECT_TRUE(page->TimeLabel()->text().startsWith(QStringLiteral("00:00:")));
  page->StopCapture(false);
  const QString last = page->ElapsedText();
  EXPECT_FALSE(last.isEmpty());
  page->UpdateStatusBar();
  EXPECT_EQ(page->TimeLabel()->text(), last);
}

TEST_F(PASubWindowCaptureTest, FeedRefreshFilterAndStatisticsRunTogether) {
  Start();
  // The filter hides odd rows; its worker decides the rows as they come.
  QByteArray blob(32768, '\0');
  const int size = page->Context()->GetFilterData(blob.data(), blob.size(), 0);
  ASSERT_GT(size, 8);
  qToLittleEndian<qint32>(1, blob.data() + 4);
  ASSERT_TRUE(page->Context()->SetFilterData(blob.constData(), 0));
  page->OnFilterApply();
  ASSERT_FALSE(page->FilterModel(0)->IsPassThrough());
  // The page's timers as they run during a capture: table refresh (with
  // the statistics behind it) and the status bar.
  EXPECT_TRUE(WaitFor(
      [&] {
        page->RefreshTables();
        page->UpdateStatusBar();
        return page->MainRecordCount() > 2000 && page->Form()->tableView->model()->rowCount() > 500;
      },
      20000));
  page->StopCapture(false);
  EXPECT_EQ(page->CaptureWorker(), nullptr);
  page->OnFilterClear();
  EXPECT_TRUE(page->FilterModel(0)->IsPassThrough());
  page->RefreshTables();
  EXPECT_EQ(page->Form()->tableView->model()->rowCount(), page->MainRecordCount());
}
