#include "pa/capture/PACaptureUI.h"

#include "core/pagefile/zQDataStream.h"
#include "device/capture/ChannelActivityBuffer.h"
#include "device/wfm/WfmDataStore.h"
#include "pa/capture/PACapture.h"
#include "pa/capture/PACaptureMode.h"
#include "pa/capture/paFileShare.h"
#include "pa/framework/tests/PADeviceRecordWriter.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/records/PADataModel.h"

#include "PACaptureHarness.h"
#include "TempDir.h"

#include <QBuffer>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An 8-byte record whose payload names its device and number.
QByteArray Record(int device, int n) {
  QByteArray r(8, '\0');
  qToLittleEndian<quint32>(1, r.data());
  qToLittleEndian<quint32>(quint32(device) << 24 | quint32(n), r.data() + 4);
  return r;
}

// A decode worker on its own thread over work files the test writes.
class Worker {
 public:
  Worker(PAProtocolContext* context, int devices, int mode, const QString& folder) {
    qint32 slotList[9] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    slotList[devices] = -1;
    for (int i = 0; i < devices; ++i) files[i] = new paFileShare(folder + QStringLiteral("/w%1.bin").arg(i));
    ui = new PACaptureUI(slotList, context, PACaptureUI::kBufferSize, files, mode);
    ui->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, ui, &PACaptureUI::processReadAndUI);
  }
  ~Worker() {
    ui->stopFlag.store(true);
    ui->abortFlag.store(1);
    ui->captureFinished.store(true);
    thread.wait();
    // The worker's own end mark orders its last use before the delete.
    while (started_ && !ui->runEnded.load()) QThread::msleep(1);
    delete ui;
    for (paFileShare* f : files) delete f;
  }
  void Start() {
    started_ = true;
    thread.start();
  }
  bool WaitEnd() {
    return WaitFor([this] { return ui->runEnded.load() && thread.isFinished(); });
  }
  void Write(int device, const QByteArray& bytes) { files[device]->Write(bytes.constData(), bytes.size()); }

  paFileShare* files[8] = {};
  PACaptureUI* ui;
  QThread thread;
  bool started_ = false;
};

std::vector<int> Modes() {
  std::vector<int> m;
  for (const auto& f : PARecordingModule::Feeds()) m.push_back(f.mode);
  return m;
}

class PACaptureUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    PARecordingModule::Reset();
    ASSERT_EQ(context.SelectProtocol(600), 1);
  }
  PAProtocolContext context{PARecordingModule::Table()};
  TempDir dir;
};

TEST_F(PACaptureUITest, OneDeviceFeedsStartMiddleStopAndEnd) {
  Worker w(&context, 1, Analyzer, dir.path());
  w.Start();
  // The first feed of a run is the start, also without data.
  ASSERT_TRUE(WaitFor([] { return !PARecordingModule::Feeds().empty(); }));
  EXPECT_EQ(PARecordingModule::Feeds()[0].mode, 3);
  EXPECT_EQ(PARecordingModule::Feeds()[0].length, 0);
  w.Write(0, Record(0, 1) + Record(0, 2));
  ASSERT_TRUE(WaitFor([] { return PARecordingModule::FedBytes().size() == 16; }));
  w.ui->stopFlag.store(true);
  w.Write(0, Record(0, 3));
  ASSERT_TRUE(WaitFor([] { return PARecordingModule::FedBytes().size() == 24; }));
  w.ui->captureFinished.store(true);
  ASSERT_TRUE(w.WaitEnd());

  const std::vector<int> modes = Modes();
  ASSERT_GE(modes.size(), 4u);
  EXPECT_EQ(modes.back(), 0);
  EXPECT_EQ(std::count(modes.begin(), modes.end(), 0), 1) << "one end feed";
  EXPECT_TRUE(std::is_sorted(modes.rbegin(), modes.rend())) << "3, then 2s, then 1s, then 0";
  EXPECT_NE(std::find(modes.begin(), modes.end(), 1), modes.end()) << "a pass after the stop was noticed";
  for (const auto& f : PARecordingModule::Feeds()) {
    if (f.data == Record(0, 3)) {
      EXPECT_EQ(f.mode, 1) << "data found after the stop goes with mode 1";
    }
  }
  EXPECT_EQ(PARecordingModule::FedBytes(), Record(0, 1) + Record(0, 2) + Record(0, 3));
}

TEST_F(PACaptureUITest, SeveralDevicesInterleaveWholeRecords) {
  Worker w(&context, 2, Analyzer, dir.path());
  w.Write(0, Record(0, 1) + Record(0, 2));
  w.Write(1, Record(1, 1));
  w.Start();
  ASSERT_TRUE(WaitFor([] { return PARecordingModule::FedBytes().size() == 24; }));
  // A read that ends inside a record: the tail waits for the rest.
  const QByteArray split = Record(1, 2);
  w.Write(1, split.left(5));
  w.Write(0, Record(0, 3));
  ASSERT_TRUE(WaitFor([] { return PARecordingModule::FedBytes().size() == 32; }));
  w.Write(1, split.mid(5));
  ASSERT_TRUE(WaitFor([] { return PARecordingModule::FedBytes().size() == 40; }));
  w.ui->stopFlag.store(true);
  w.ui->captureFinished.store(true);
  ASSERT_TRUE(w.WaitEnd());
  auto feeds = PARecordingModule::Feeds();
  // The module still hears of the end when the last pass found nothing.
  ASSERT_FALSE(feeds.empty());
  EXPECT_EQ(feeds.back().mode, 0);
  EXPECT_EQ(feeds.back().length, 0);
  feeds.pop_back();
  std::vector<QByteArray> data;
  for (const auto& f : feeds) {
    EXPECT_EQ(f.length, 8) << "only whole records, no feed for a pass without data";
    data.push_back(f.data);
  }
  const std::vector<QByteArray> expected = {Record(0, 1), Record(1, 1), Record(0, 2), Record(0, 3), split};
  EXPECT_EQ(data, expected);
  EXPECT_EQ(feeds.front().mode, 3);
}

TEST_F(PACaptureUITest, MonitorWaitsPausedThenReadsTheWholeFileAndEndsAtTheFirstEmptyRead) {
  Worker w(&context, 1, Monitor, dir.path());
  w.Start();
  w.ui->OnPauseStateFromOtherThread();  // the capture pauses it while it waits
  EXPECT_TRUE(w.ui->pausedAck.load());
  QByteArray all;
  for (int i = 0; i < 2000; ++i) all += Record(0, i + 1);
  w.Write(0, all);
  w.ui->captureFinished.store(true);
  const size_t fedWhilePaused = PARecordingModule::Feeds().size();
  w.ui->OnPauseStateFromOtherThread();  // the transfer is over
  ASSERT_TRUE(w.WaitEnd());
  EXPECT_LE(fedWhilePaused, 1u);
  EXPECT_EQ(PARecordingModule::FedBytes(), all);
  EXPECT_EQ(Modes().back(), 0);
  EXPECT_FALSE(w.ui->stopFlag.load()) << "no stop needed in monitor mode";
}

TEST_F(PACaptureUITest, PausingAWorkerThatHasEndedDoesNotWait) {
  Worker w(&context, 1, Analyzer, dir.path());
  w.Start();
  ASSERT_TRUE(WaitFor([] { return !PARecordingModule::Feeds().empty(); }));
  w.ui->stopFlag.store(true);
  w.ui->captureFinished.store(true);
  ASSERT_TRUE(w.WaitEnd());
  w.ui->OnPauseStateFromOtherThread();  // returns: the worker is gone
  EXPECT_TRUE(w.ui->pauseFlag.load());
}

TEST(PACaptureUIRowLimit, ReadingStopsOnceTheReportHoldsMoreRows) {
  PAProtocolDescriptor table[2] = {PATestModule::Descriptor(600), {}};
  PAProtocolContext context(table);
  ASSERT_EQ(context.SelectProtocol(600), 2);
  zQListFileExt<PAReportRecord> mainList, secondList;
  context.engine->SetReportLists(nullptr, nullptr, &mainList, &secondList);
  PADataModel model(&context, nullptr, &mainList, 0);
  TempDir dir;
  Worker w(&context, 1, Analyzer, dir.path());
  w.ui->SetTargets(&model, nullptr, nullptr, nullptr);
  w.ui->rowLimit.store(10);
  PADeviceRecordWriter first;
  for (int i = 0; i < 50; ++i) first.Lane(1, 4, {quint32(i + 1)});
  w.Write(0, first.bytes());
  w.Start();
  ASSERT_TRUE(WaitFor([&] { return w.files[0]->ReadPos() == first.bytes().size(); }));
  PADeviceRecordWriter more;
  for (int i = 0; i < 50; ++i) more.Lane(1, 4, {quint32(i + 100)});
  w.Write(0, more.bytes());
  // Two more passes at least (20 ms idle sleep each) without reading.
  QThread::msleep(150);
  w.ui->stopFlag.store(true);
  w.ui->captureFinished.store(true);
  ASSERT_TRUE(w.WaitEnd());
  EXPECT_EQ(mainList.count(), 50);
  EXPECT_EQ(w.files[0]->ReadPos(), first.bytes().size()) << "the rest stays in the file";
  EXPECT_FALSE(model.followNewestRow.load()) << "a stop leaves the newest row";
}

TEST(PACaptureUIActivity, SummarisesBlocksOfTenThousandSamples) {
  WfmDataStore store;
  store.Create();
  store.SetSampleBits(16);
  for (int i = 0; i < 25000; ++i) {
    // Bit 0 toggles in every block, bit 1 only in the second, bit 8 stays high.
    uchar s[2] = {uchar((i & 1) | (i >= 10000 && i < 20000 && (i & 2) ? 2 : 0)), 1};
    store.AppendSample(quint64(i) * 10, s, 2);
  }
  ChannelActivityBuffer buffer;
  PACaptureUI::BuildChannelActivity(&store, &buffer);
  ASSERT_EQ(buffer.Count(), 3);
  EXPECT_EQ(buffer.firstTimes, QList<quint64>({0, 100000, 200000}));
  EXPECT_EQ(buffer.orBytes[0], QByteArray("\x01\x01", 2));
  EXPECT_EQ(buffer.andBytes[0], QByteArray("\x00\x01", 2));
  EXPECT_EQ(buffer.orBytes[1], QByteArray("\x03\x01", 2));
  EXPECT_EQ(buffer.orBytes[2], QByteArray("\x01\x01", 2));
  EXPECT_EQ(PACaptureUI::ActivityProgress(), 100);
  // A store too short for percent steps does not divide by zero.
  WfmDataStore small;
  small.Create();
  const uchar one[2] = {1, 0};
  small.AppendSample(1, one, 2);
  small.AppendSample(2, one, 2);
  PACaptureUI::BuildChannelActivity(&small, &buffer);
  EXPECT_EQ(buffer.Count(), 1);
}

TEST(PACaptureReplay, FeedsStartThenFullBlocksAndEndsWithAnEmptyFeed) {
  PARecordingModule::Reset();
  PAProtocolContext context(PARecordingModule::Table());
  ASSERT_EQ(context.SelectProtocol(600), 1);
  QByteArray saved(PACapture::kReplayBlock + 100, '\0');
  for (int i = 0; i < saved.size(); ++i) saved[i] = char(i * 7);
  QBuffer device(&saved);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  zQDataStream stream(&device);
  PACapture replay(&context, nullptr, nullptr, nullptr);
  replay.BeginReplay();
  EXPECT_TRUE(replay.FeedReplayBlock(&stream));
  EXPECT_FALSE(replay.FeedReplayBlock(&stream));
  const auto feeds = PARecordingModule::Feeds();
  ASSERT_EQ(feeds.size(), 4u);
  EXPECT_EQ(feeds[0].mode, 3);
  EXPECT_EQ(feeds[0].length, 0);
  EXPECT_EQ(feeds[1].mode, 2);
  EXPECT_EQ(feeds[1].length, PACapture::kReplayBlock);
  EXPECT_EQ(feeds[2].mode, 2);
  EXPECT_EQ(feeds[2].length, 100);
  EXPECT_EQ(feeds[3].mode, 0);
  EXPECT_EQ(feeds[3].length, 0);
  EXPECT_EQ(feeds[1].data + feeds[2].data, saved);
  EXPECT_EQ(PACapture::ReplayBlockCount(8 * 1024 * 1024), 3);
  EXPECT_EQ(PACapture::ReplayBlockCount(0), 1);
}

}  // namespace
