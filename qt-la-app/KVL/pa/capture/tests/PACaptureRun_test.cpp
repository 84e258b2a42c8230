#include "pa/capture/PACapture.h"
#include "pa/capture/PALoggerHeader.h"
#include "pa/capture/cPALogger.h"
#include "pa/capture/cPAMonitor.h"
#include "pa/capture/paFileShare.h"

#include "PACaptureHarness.h"
#include "SimStorageProbe.h"
#include "TempDir.h"

#include "core/WorkDirectories.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The records of the first n queue blocks of a device's stream.
QByteArray Blocks(const QByteArray& stream, int n) { return stream.left(n * 4096); }

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PACaptureRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PARecordingModule::Reset();
    ASSERT_EQ(context.SelectProtocol(600), 1);
    qRegisterMetaType<QRX_FW_TRIG_INFO>("QRX_FW_TRIG_INFO");
  }
  void TearDown() override { PACapture::SetClock(nullptr); }
  PAProtocolContext context{PARecordingModule::Table()};
};

TEST_F(PACaptureRunTest, WorkFilesHoldEachDevicesStreamAndAUserStopDrainsToTheSnapshot) {
  for (int devices : {1, 3}) {
    SCOPED_TRACE(devices);
    PARecordingModule::Reset();
    SimStorageProbe::Knobs knobs;
    knobs.devices = devices;
    knobs.recordsPerDevice = 4000 * 512;  // 4000 blocks
    knobs.blocksPerSecond = 2000;
    knobs.latency = 6;
    knobs.indexStep = 1000;
    SimStorageProbe probe(knobs);
    CaptureRun run(&context, devices, Analyzer);
    QSignalSpy forced(run.capture, &PACapture::sig_SetCaptureForceStop);
    QSignalSpy running(run.capture, &PACapture::SetRunning);
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return probe.Delivered(devices - 1).size() >= 40 * 4096; }));
    // While running, each work file holds exactly what its device delivered.
    for (int d = 0; d < devices; ++d) {
      const QString path = run.capture->WorkFilePathOf(d);
      ASSERT_TRUE(WaitFor([&] { return ReadFile(path) == probe.Delivered(d); })) << d;
    }
    run.capture->SetStopRequest(false);
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(running.count(), 1);
    ASSERT_EQ(forced.count(), 1);
    EXPECT_EQ(probe.CountCalls(QStringLiteral("laSetTrigState(")) - devices, 1) << "one forced trigger";
    EXPECT_EQ(probe.CountCalls(QStringLiteral("paRun(")), 1);
    const QRX_FW_TRIG_INFO snapshot = forced[0][0].value<QRX_FW_TRIG_INFO>();
    EXPECT_TRUE(snapshot.AllMarkersValid());
    for (int d = 0; d < devices; ++d) {
      EXPECT_EQ(probe.ReadIndex(d), probe.WriteAtForce(d)) << "device " << d << " drains to its own snapshot";
      EXPECT_EQ(probe.CountCalls(QStringLiteral("paCloseReadQueue(%1)").arg(d)), 1);
      EXPECT_EQ(probe.CountCalls(QStringLiteral("paSetWatchDog(%1,1)").arg(d)), 1);
    }
    if (devices == 1) {
      EXPECT_EQ(PARecordingModule::FedBytes(), probe.Delivered(0)) << "decoded byte for byte";
    }
    const auto feeds = PARecordingModule::Feeds();
    EXPECT_EQ(feeds.back().mode, 0);
    EXPECT_FALSE(QFile::exists(run.capture->WorkFilePath())) << "work files go with their run";
  }
}

TEST_F(PACaptureRunTest, AUserStopAcrossTheRingWrapEndsAtTheSnapshotWriteIndex) {
  SimStorageProbe::Knobs knobs;
  knobs.recordsPerDevice = 2000 * 512;
  knobs.blocksPerSecond = 1000;
  knobs.latency = 12;
  knobs.startIndex = 65536 - 20;
  SimStorageProbe probe(knobs);
  CaptureRun run(&context, 1, Analyzer);
  run.Start();
  // Stop while the read index is still before the wrap and the write index past it.
  ASSERT_TRUE(WaitFor([&] { return probe.WriteIndex(0) >= 1 && probe.WriteIndex(0) < 100; }));
  run.capture->SetStopRequest(false);
  ASSERT_TRUE(run.WaitEnd());
  const quint16 w = probe.WriteAtForce(0);
  ASSERT_LT(w, 200);
  EXPECT_EQ(probe.ReadIndex(0), w);
}

TEST_F(PACaptureRunTest, MemoryFullStopEndsOnEqualIndexesOrAfterFiveSecondsOfSilence) {
  std::atomic<qint64> now{1000000};
  PACapture::SetClock([&now] { return now.load(); });
  struct Case {
    const char* what;
    bool deliverAfterFull;
    bool fullBeforeData;
    bool needsSilence;
  };
  const Case cases[] = {
      {"drained ring", true, false, false},
      {"ring never drains", false, false, true},
      {"full before any data", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARecordingModule::Reset();
    SimStorageProbe::Knobs knobs;
    knobs.recordsPerDevice = 200 * 512;
    knobs.fullAfterBlocks = 30;
    knobs.latency = 4;
    knobs.deliverAfterFull = c.deliverAfterFull;
    knobs.fullBeforeData = c.fullBeforeData;
    SimStorageProbe probe(knobs);
    CaptureRun run(&context, 1, Analyzer);
    run.Start();
    if (!c.fullBeforeData) {
      ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() >= 20 * 4096; }));
    }
    run.capture->SetStopRequest(true);
    const int polls = probe.CountCalls(QStringLiteral("paGetInfo(0,12)"));
    ASSERT_TRUE(WaitFor([&] {
      return probe.CountCalls(QStringLiteral("paGetInfo(0,12)")) > polls + 20 || run.thread->isFinished();
    }));
    if (c.needsSilence) {
      EXPECT_FALSE(run.thread->isFinished()) << "not before 5 s without data";
      now += 5001;
    }
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(probe.CountCalls(QStringLiteral("paRun(")), 0) << "no forced trigger on a full device";
    if (c.deliverAfterFull) {
      EXPECT_EQ(PARecordingModule::FedBytes(), Blocks(probe.Stream(0), 30));
    }
  }
}

TEST_F(PACaptureRunTest, ADrainStopEndsOnAnEmptyBuffer) {
  SimStorageProbe::Knobs knobs;
  knobs.recordsPerDevice = 200 * 512;
  knobs.fullAfterBlocks = 50;
  knobs.latency = 10;
  SimStorageProbe probe(knobs);
  CaptureRun run(&context, 1, Analyzer);
  run.Start();
  ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() >= 30 * 4096; }));
  run.capture->RequestDrainStop();
  ASSERT_TRUE(run.WaitEnd());
  EXPECT_EQ(probe.ReadIndex(0), probe.WriteIndex(0));
  EXPECT_EQ(PARecordingModule::FedBytes(), Blocks(probe.Stream(0), 50));
}

TEST_F(PACaptureRunTest, AUserStopWithoutDataWaitsForDataBeforeItsSnapshot) {
  SimStorageProbe::Knobs knobs;
  knobs.noData = true;
  knobs.recordsPerDevice = 500 * 512;
  knobs.latency = 2;
  SimStorageProbe probe(knobs);
  CaptureRun run(&context, 1, Analyzer);
  QSignalSpy forced(run.capture, &PACapture::sig_SetCaptureForceStop);
  run.Start();
  ASSERT_TRUE(WaitFor([&] { return probe.QueueReads(0) > 0; }));
  run.capture->SetStopRequest(false);
  const qint64 reads = probe.QueueReads(0);
  ASSERT_TRUE(WaitFor([&] { return probe.QueueReads(0) > reads + 50; }));
  EXPECT_FALSE(run.thread->isFinished()) << "keeps polling";
  EXPECT_EQ(probe.CountCalls(QStringLiteral("paRun(")), 0) << "no snapshot without data";
  probe.SetNoData(false);
  ASSERT_TRUE(run.WaitEnd());
  EXPECT_EQ(forced.count(), 1);
  EXPECT_EQ(probe.ReadIndex(0), probe.WriteAtForce(0));
}

TEST_F(PACaptureRunTest, ADemoRunEndsAtTheFirstEmptyReadAfterAStop) {
  SimStorageProbe::Knobs knobs;
  knobs.noData = true;
  SimStorageProbe probe(knobs);
  CaptureRun run(&context, -1, Analyzer);
  run.Start();
  ASSERT_TRUE(
      WaitFor([&] { return probe.CountCalls(QStringLiteral("paInitReadQueue(0,4096,32768)")) == 1; }));
  run.capture->SetStopRequest(false);
  ASSERT_TRUE(run.WaitEnd());
  EXPECT_EQ(probe.CountCalls(QStringLiteral("paRun(")), 0);
}

TEST_F(PACaptureRunTest, PausesHoldBothThreadsAndAPauseAfterTheEndDoesNotWait) {
  SimStorageProbe::Knobs knobs;
  knobs.recordsPerDevice = 2000 * 512;
  knobs.blocksPerSecond = 2000;
  knobs.latency = 4;
  SimStorageProbe probe(knobs);
  CaptureRun run(&context, 1, Analyzer);
  run.Start();
  ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() >= 10 * 4096; }));
  run.capture->OnPauseState();
  const int delivered = probe.Delivered(0).size();
  QThread::msleep(100);
  EXPECT_EQ(probe.Delivered(0).size(), delivered) << "the paused capture reads nothing";
  run.capture->OnPauseState();
  ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() > delivered; }));
  run.capture->SetStopRequest(false);
  ASSERT_TRUE(run.WaitEnd());
  run.capture->OnPauseState();  // both threads have gone: returns at once
  run.capture->OnPauseUIState();
  SUCCEED();
}

TEST_F(PACaptureRunTest, LoggerFileHoldsUserBlockHeaderAndRecordsAndSplits) {
  const QString folder = GetWorkingDirectory();
  struct Case {
    const char* what;
    qint32 splitMiB;
    int blocks;  // delivered before the stop
    const char* shortName;
  };
  const Case cases[] = {{"no split", 0, 100, "RunA"}, {"10 MiB split", 10, 6000, "RunB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARecordingModule::Reset();
    const QString pattern = QStringLiteral("Log%1_*").arg(QLatin1String(c.shortName));
    for (const QString& old : QDir(folder).entryList({pattern}, QDir::Files)) QFile::remove(folder + old);
    SimStorageProbe::Knobs knobs;
    knobs.recordsPerDevice = 2 * c.blocks * 512;
    knobs.blocksPerSecond = c.blocks > 1000 ? 10000 : 500;
    knobs.latency = 4;
    SimStorageProbe probe(knobs);
    cPALogger logger;
    logger.SetProtocolId(600);
    logger.SetProtocolName(QLatin1String(c.shortName) + QStringLiteral(".5.1"));
    logger.SetSplitSize(c.splitMiB);
    const QByteArray userBlock("PAGE-SETTINGS-BLOCK", 19);
    logger.SetUserBlock(userBlock);
    CaptureRun run(&context, 1, LoggerToPc, &logger);
    run.capture->SetReadQueueSize(1000000);
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() >= c.blocks * 4096; }));
    run.capture->SetStopRequest(false);
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(probe.CountCalls(QStringLiteral("paInitReadQueue(0,4096,999424)")), 1);
    EXPECT_TRUE(PARecordingModule::FedBytes().isEmpty()) << "nothing is decoded in logger mode";

    QStringList logs = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    // In the order of their split numbers (the time in the names may tick over).
    std::sort(logs.begin(), logs.end(), [&](const QString& a, const QString& b) {
      auto split = [&](const QString& name) {
        const QByteArray f = ReadFile(folder + name).mid(userBlock.size(), PALoggerHeader::kSize);
        PALoggerHeader h;
        std::memcpy(h.bytes, f.constData(), size_t(qMin(f.size(), PALoggerHeader::kSize)));
        return h.Get32(PALoggerHeader::kSplitAt);
      };
      return split(a) < split(b);
    });
    for (const QString& name : logs) EXPECT_TRUE(name.endsWith(QLatin1String(".LOG"))) << name.toStdString();
    QByteArray records;
    for (int i = 0; i < logs.size(); ++i) {
      const QString path = folder + logs[i];
      const QByteArray file = ReadFile(path);
      ASSERT_GT(file.size(), userBlock.size() + PALoggerHeader::kSize);
      EXPECT_EQ(file.left(userBlock.size()), userBlock);
      PALoggerHeader h;
      std::memcpy(h.bytes, file.constData() + userBlock.size(), PALoggerHeader::kSize);
      EXPECT_EQ(h.Get32(PALoggerHeader::kSplitAt), quint32(i));
      EXPECT_EQ(h.GetI64(PALoggerHeader::kBytesAt), file.size());
      if (c.splitMiB == 0) {
        EXPECT_EQ(logs[i].count(QLatin1Char('_')), 2) << "no split number: " << logs[i].toStdString();
      } else {
        EXPECT_TRUE(logs[i].endsWith(QStringLiteral("_%1.LOG").arg(i))) << logs[i].toStdString();
        if (i + 1 < logs.size()) {
          EXPECT_EQ(file.size() >> 20, 11) << "closed when the size passes 10 MiB";
        }
      }
      records += file.mid(userBlock.size() + PALoggerHeader::kSize);
    }
    if (c.splitMiB) {
      EXPECT_GE(logs.size(), 3) << "files _0, _1, _2 at least";
    } else {
      EXPECT_EQ(logs.size(), 1);
    }
    EXPECT_EQ(records.size(), probe.Delivered(0).size());
    EXPECT_TRUE(records == probe.Delivered(0)) << "the simulator's records byte for byte";

    // An independent reader of the header.
    const QString first = folder + logs[0];
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import struct,sys,os\n"
             "d=open(sys.argv[1],'rb').read()[%1:%1+148]\n"
             "size,text,tag=struct.unpack_from('<I32sH',d,0)\n"
             "pid,=struct.unpack_from('<I',d,56)\n"
             "one,=struct.unpack_from('<I',d,84)\n"
             "n,=struct.unpack_from('<q',d,76)\n"
             "print(size,repr(text.split(b'\\0')[0].decode()),tag,pid,one,n==os.path.getsize(sys.argv[1]))")
             .arg(userBlock.size()),
         first});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(),
              "148 'Telvo Logger File V02\\n' 5895 600 1 True");
    for (const QString& name : logs) QFile::remove(folder + name);
  }
}

TEST_F(PACaptureRunTest, MonitorTransferSkipsTheLeadingCopyAndIsDecodedAfterwards) {
  for (int markerOffset : {0, 512}) {
    SCOPED_TRACE(markerOffset);
    PARecordingModule::Reset();
    SimStorageProbe::Knobs knobs;
    knobs.markerOffset = markerOffset;
    knobs.readChunk = 300000;
    knobs.monitorLimitMiB = 1;
    SimStorageProbe probe(knobs);
    cPAMonitor monitor;
    monitor.SetMemoryLimit(1, 50);
    monitor.SetWaitMode(1);
    monitor.SetDeviceMemoryBytes(qint64(4096) << 20);
    QSignalSpy runSignals(&monitor, &cPAMonitor::sig_Run);
    CaptureRun run(&context, 1, Monitor, nullptr, &monitor);
    run.Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(PARecordingModule::FedBytes(), probe.MonitorRecords())
        << "the first block loses its copy of the trigger information, later ones nothing";
    EXPECT_EQ(monitor.BytesTransferred(), probe.MonitorRecords().size());
    EXPECT_EQ(monitor.State(), int(cPAMonitor::DeviceMemoryFull));
    ASSERT_GE(runSignals.count(), 2);
    EXPECT_TRUE(runSignals.first()[0].toBool());
    EXPECT_FALSE(runSignals.last()[0].toBool());
    EXPECT_EQ(run.capture->MonitorPhaseNow(), quint32(PhaseDone));
    EXPECT_FALSE(run.capture->IsMonitorBusy());
    EXPECT_EQ(PARecordingModule::Feeds().back().mode, 0);
  }
}

TEST(PACaptureFigures, MonitorPercentAndProgressOverEmptySizes) {
  EXPECT_EQ(PACapture::MonitorPercentOf(2, 1), 1);
  EXPECT_EQ(PACapture::MonitorPercentOf(8192, 1), 50);
  EXPECT_EQ(PACapture::MonitorPercentOf(16384, 1), 100);
  EXPECT_EQ(PACapture::MonitorPercentOf(0, 1), 0);
  EXPECT_EQ(PACapture::MonitorPercentOf(8192, 0), 0) << "a limit of 0 shows 0";
  PARecordingModule::Reset();
  PAProtocolContext context(PARecordingModule::Table());
  CaptureRun run(&context, 1, Analyzer);
  bool active = false;
  EXPECT_EQ(run.capture->GetProgressPercent(&active), 0);
  active = true;
  EXPECT_EQ(run.capture->GetProgressPercent(&active), 0) << "nothing written";
  EXPECT_EQ(run.capture->GetMonitorPhaseText(), QStringLiteral("Waiting..."));
  EXPECT_FALSE(run.capture->IsMonitorBusy());
}

}  // namespace

namespace {

TEST(PAWorkFile, ARefusedWriteIsCountedNotHidden) {
  paFileShare full(QStringLiteral("/dev/full"));
  ASSERT_TRUE(full.IsOpen());
  const QByteArray block(4096, 'x');
  EXPECT_EQ(full.Write(block.constData(), block.size()), 0);
  EXPECT_EQ(full.WritePos(), 0);
  char back[16];
  EXPECT_EQ(full.Read(back, sizeof back), 0) << "nothing to read past a refused write";
  paFileShare missing(QStringLiteral("/nonexistent-folder/PAWorkfile.bin"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Write(block.constData(), block.size()), 0);
  EXPECT_EQ(missing.Read(back, sizeof back), 0);
}

TEST(PAWorkFile, LostDataIsToldToThePage) {
  PARecordingModule::Reset();
  PAProtocolContext context(PARecordingModule::Table());
  ASSERT_EQ(context.SelectProtocol(600), 1);
  SimStorageProbe::Knobs knobs;
  knobs.recordsPerDevice = 20 * 512;
  SimStorageProbe probe(knobs);
  PACapture::SetWorkFolder(QStringLiteral("/nonexistent-folder/"));
  {
    CaptureRun run(&context, 1, Analyzer);
    QSignalSpy lost(run.capture, &PACapture::sigDataLost);
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return probe.Delivered(0).size() == 20 * 4096; }));
    run.capture->RequestDrainStop();
    ASSERT_TRUE(run.WaitEnd());
    ASSERT_TRUE(WaitFor([&] { return lost.count() == 20; }, 5000));
    qint64 total = 0;
    for (const auto& args : lost) total += args[0].toInt();
    EXPECT_EQ(total, 20 * 4096);
  }
  PACapture::SetWorkFolder(QString());
}

// Eight devices and one, every stop kind, a pause, and the page's progress
// polls every 300 ms from the GUI thread while the threads run.
TEST(PACaptureThreads, StopsWithOneAndEightDevicesWhileThePagePolls) {
  enum Stop { User, MemoryFull, Drain };
  for (int devices : {1, 8}) {
    for (Stop stop : {User, MemoryFull, Drain}) {
      SCOPED_TRACE(QStringLiteral("%1 devices, stop %2").arg(devices).arg(int(stop)).toStdString());
      PARecordingModule::Reset();
      PAProtocolContext context(PARecordingModule::Table());
      ASSERT_EQ(context.SelectProtocol(600), 1);
      SimStorageProbe::Knobs knobs;
      knobs.devices = devices;
      knobs.recordsPerDevice = 1500 * 512;
      knobs.blocksPerSecond = 1000;
      knobs.latency = 3;
      if (stop != User) knobs.fullAfterBlocks = 60;
      SimStorageProbe probe(knobs);
      CaptureRun run(&context, devices, Analyzer);
      QTimer poll;
      int polls = 0;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool active = true;
        run.capture->GetProgressPercent(&active);
        run.capture->GetDeviceBufferPercent();
        run.capture->GetMonitorProgress();
        run.capture->GetMonitorPhaseText();
        run.capture->IsMonitorBusy();
        run.capture->GetActivityProgress();
        run.capture->IsDecodeFinished();
        run.capture->IsStopRequested();
        run.capture->IsWaveformEmpty();
        ++polls;
      });
      poll.start(300);
      run.Start();
      ASSERT_TRUE(WaitFor([&] { return probe.Delivered(devices - 1).size() >= 20 * 4096; }));
      run.capture->OnPauseState();
      run.capture->OnPauseState();
      ASSERT_TRUE(WaitFor([&] { return polls >= 2; }));
      if (stop == User) run.capture->SetStopRequest(false);
      if (stop == MemoryFull) run.capture->SetStopRequest(true);
      if (stop == Drain) run.capture->RequestDrainStop();
      ASSERT_TRUE(run.WaitEnd());
      poll.stop();
      EXPECT_TRUE(run.capture->IsDecodeFinished());
      EXPECT_EQ(PARecordingModule::Feeds().back().mode, 0);
    }
  }
}

}  // namespace
