#include "core/ProgramConfig.h"
#include "device/capture/DeviceCapabilities.h"
#include "pa/capture/PACapture.h"
#include "pa/capture/cPAMonitor.h"

#include "PACaptureHarness.h"
#include "SimStorageProbe.h"

#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// What the capture sends one slot before it runs, as the probe logs it.
struct DeviceSetup {
  quint64 rate = 200000000;
  bool highRate = false;
  quint32 id = 600;
  qint16 thresholdA = 0, thresholdB = 0;
  quint64 mask = 0;
  bool schmitt = false;
  bool laMode = false;
};

void WriteSettings(const DeviceSetup& s) {
  std::lock_guard<std::mutex> lock(PARecordingModule::mutex);
  QByteArray& r = PARecordingModule::settings;
  qToLittleEndian<quint32>(s.id, r.data() + 4);
  qToLittleEndian<qint16>(s.thresholdA, r.data() + 10);
  qToLittleEndian<qint16>(s.thresholdB, r.data() + 12);
  qToLittleEndian<quint64>(s.rate, r.data() + 16);
  r[28] = s.laMode ? 1 : 0;
  qToLittleEndian<quint64>(s.mask, r.data() + 32);
  r[48] = 0x03;
  r[49] = 0x54;
  r[56] = char(s.highRate ? 0x87 : 0x86);
  r[357] = s.schmitt ? 1 : 0;
  for (int j = 0; j < 8; ++j) qToLittleEndian<qint32>(1000 + j, r.data() + 360 + 4 * j);
}

QStringList ExpectedSteps(int slot, const DeviceSetup& s, const QByteArray& program, quint64 sentMask,
                          int block, const QString& arming) {
  const QString p = QString::number(slot) + QLatin1Char(',');
  QStringList e;
  e << "paSetSchmittEnable(" + p + (s.schmitt ? "1)" : "0)");
  e << "paSetGlitchFilter(" + p + "0,0,0)";
  e << "paSetSampleRate(" + p + QString::number(s.rate) + ")";
  if (s.schmitt) {
    for (int j = 0; j < 8; ++j)
      e << QStringLiteral("paSetLAThresholdEx(%1%2,%3)").arg(p).arg(1000 + j).arg(j);
  } else {
    const int v[4] = {s.thresholdA, s.thresholdB, s.thresholdA, s.thresholdA};
    for (int j = 0; j < 4; ++j)
      e << QStringLiteral("paSetLAThresholdEx(%1%2,%3)")
               .arg(p)
               .arg(v[j] >= 10000 ? v[j] + 90000 : v[j])
               .arg(j);
  }
  e << "paSetPassCnt(" + p + "0)"
    << "paSetTrigDelay(" + p + "0)"
    << "paSendCmd(" + p + "6,0,)"
    << "paEnableExtPin(" + p + "0)"
    << "paSetChMaskLo(" + p + QString::number(sentMask) + ")"
    << "paSetChMaskHi(" + p + "0)"
    << "paSetDDRParam(" + p + "0,3)"
    << "paSetDDRParam(" + p + "2,4)"
    << "paSetDDRParam(" + p + "3,5)"
    << "paSetInfo(" + p + "4114," + QString::number(GetFanControlMode()) + ")"
    << "paSetDDRParam(" + p + "3,0)"
    << "paGetInfo(" + p + "19)"
    << "paSetDDRParam(" + p + "2," + QString::number(block) + ")"
    << "paEnablePureLAMode(" + p + (s.laMode ? "1)" : "0)");
  const bool special = s.id == 850 || s.id == 860 || s.id == 34604558 || s.id == 51381774;
  e << "paEnableLAMode(" + p + (special && s.laMode ? "1)" : "0)");
  e << "paEnableNoPAMode(" + p + "0)"
    << "paSetVoltDetect(" + p + "1)"
    << "paSetFreqOut(" + p + "1)"
    << "paSetTrigIn(" + p + "1)"
    << "paSetStateMode(" + p + "1,1)"
    << "paSetStateMode(" + p + "0,1)";
  if (s.id == 2000 || s.id == 0x210044C)
    e << "paSetPassCnt(" + p + QString::number(0xFF0001) + ")"
      << "paSetDDRParam(" + p + "4,800)";
  e << "paSetBlockSize(" + p + "4096)"
    << "paSetTimeOutValue(" + p + "0)"
    << "paSetPassCnt(" + p + "0)"
    << "paSetWatchDog(" + p + "0)";
  e << arming.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  e << QStringLiteral("paSendCmd(%1%2,%3,%4)")
           .arg(p)
           .arg(1)
           .arg(program.size())
           .arg(QString::fromLatin1(program.toHex()));
  return e;
}

// The calls of one slot, up to and including its trigger program.
QStringList SetupCallsOf(const QStringList& calls, int slot) {
  QStringList out;
  const QString tag = QStringLiteral("(%1,").arg(slot);
  for (const QString& c : calls) {
    if (!c.contains(tag) || c.startsWith(QLatin1String("paGetInfo(0,8)"))) continue;
    out << c;
    if (c.startsWith(QStringLiteral("paSendCmd(%1,1,").arg(slot))) break;
  }
  return out;
}

std::string Lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

class PACaptureSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PARecordingModule::Reset();
    ASSERT_EQ(context.SelectProtocol(600), 1);
  }
  PAProtocolContext context{PARecordingModule::Table()};
};

TEST_F(PACaptureSetupTest, EverySlotGetsTheSameStepsAndProgram) {
  struct Case {
    const char* what;
    DeviceSetup setup;
    quint64 sentMask;
    int block;  // -1: computed
    bool programLowered;
  };
  const quint64 bits0and36 = (1ULL << 0) | (1ULL << 36);
  const Case cases[] = {
      {"2 GHz with high rate", {2000000000ULL, true, 600, 0, 0, bits0and36}, 1ULL << 32, -1, true},
      {"just below 2 GHz",
       {1999999999ULL, true, 600, 0, 0, bits0and36},
       (1ULL << 0) | (1ULL << 32),
       -1,
       false},
      {"2 GHz without high rate",
       {2000000000ULL, false, 600, 0, 0, bits0and36},
       (1ULL << 0) | (1ULL << 32),
       -1,
       false},
      {"thresholds around 10,000, Schmitt off", {200000000, false, 600, 9999, 10000, 0}, 0, -1, false},
      {"Schmitt on: eight thresholds", {200000000, false, 600, 9999, 10000, 0, true}, 0, -1, false},
      {"id 850 all channels", {200000000, false, 850, 0, 0, 0x5}, ~0ULL, -1, false},
      {"id 860 all channels", {200000000, false, 860, 0, 0, 0x5}, ~0ULL, -1, false},
      {"id 34604558 all channels, LA mode",
       {200000000, false, 34604558, 0, 0, 0x5, false, true},
       ~0ULL,
       7,
       false},
      {"id 51381774 all channels", {200000000, false, 51381774, 0, 0, 0x5}, ~0ULL, 6, false},
      {"id 2000 pass count", {200000000, false, 2000, 0, 0, 0}, 0, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARecordingModule::Reset();
    WriteSettings(c.setup);
    SimStorageProbe::Knobs knobs;
    knobs.devices = 2;
    SimStorageProbe probe(knobs);
    {
      CaptureRun run(&context, 2, LoggerToSsd);
      QSignalSpy running(run.capture, &PACapture::SetRunning);
      QSignalSpy cleared(run.capture, &PACapture::ClearRunning);
      run.Start();
      ASSERT_TRUE(run.WaitEnd());
      // The device-SSD mode only sets up; its idle decode worker ends with the run.
      EXPECT_TRUE(WaitFor([&] { return !run.capture->HasDecodeWorker(); }, 5000));
      EXPECT_EQ(running.count(), 0);
      EXPECT_EQ(cleared.count(), 1);
    }
    QByteArray program = PARecordingModule::program;
    if (c.programLowered)
      for (int i = 8; i < 48; ++i) program[i] = char(quint8(program[i]) - 32);
    const int block = c.block >= 0
                          ? c.block
                          : ComputeBlockSizeExponent(c.setup.rate, int(c.setup.id),
                                                     ChannelCountAtSampleRate(c.setup.rate, c.setup.laMode));
    for (int slot = 0; slot < 2; ++slot) {
      SCOPED_TRACE(slot);
      EXPECT_EQ(Lines(SetupCallsOf(probe.Calls(), slot)),
                Lines(ExpectedSteps(slot, c.setup, program, c.sentMask, block,
                                    QStringLiteral("laSetTrigState(%1,0)").arg(slot))));
    }
    ASSERT_EQ(PARecordingModule::requests.size(), 1u);
    EXPECT_EQ(PARecordingModule::requests[0], quint32(RequestCapture));
  }
}

TEST_F(PACaptureSetupTest, MonitorArmingAndRequestWords) {
  struct Case {
    const char* what;
    quint32 waitMode;
    int programSign;
    quint32 position;
    quint32 request;
    const char* arming;
  };
  const Case cases[] = {
      {"wait for stop", 0, 1, 40, RequestMonitorWaitStop,
       "paSetDDRParam(0,0,0);paSetPassCnt(0,0);laSetTrigState(0,1);laSetTrigPos(0,1,99)"},
      {"wait for trigger", 1, 1, 40, RequestMonitorWaitTrigger,
       "paSetDDRParam(0,0,0);paSetPassCnt(0,0);laSetTrigState(0,1);laSetTrigPos(0,1,40)"},
      {"position 100 is sent as 99", 1, 1, 100, RequestMonitorWaitTrigger,
       "paSetDDRParam(0,0,0);paSetPassCnt(0,0);laSetTrigState(0,1);laSetTrigPos(0,1,99)"},
      {"negative program length: untriggered", 1, -1, 40, RequestMonitorWaitTrigger,
       "paSetDDRParam(0,0,0);paSetPassCnt(0,0);laSetTrigState(0,1);paSetDDRParam(0,0,1);laSetTrigState(0,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARecordingModule::Reset();
    DeviceSetup setup;
    WriteSettings(setup);
    PARecordingModule::programSign = c.programSign;
    SimStorageProbe::Knobs knobs;
    SimStorageProbe probe(knobs);
    cPAMonitor monitor;
    monitor.SetMemoryLimit(1, c.position);
    monitor.SetWaitMode(c.waitMode);
    monitor.SetDeviceMemoryBytes(qint64(4096) << 20);
    {
      CaptureRun run(&context, 1, Monitor, nullptr, &monitor);
      run.Start();
      if (c.waitMode == 0) {
        ASSERT_TRUE(WaitFor([&] { return probe.CountCalls(QStringLiteral("laReadFWInfo")) >= 3; }));
        run.capture->EndMonitorWait();
      }
      ASSERT_TRUE(run.WaitEnd());
    }
    EXPECT_EQ(Lines(SetupCallsOf(probe.Calls(), 0)),
              Lines(ExpectedSteps(
                  0, setup, PARecordingModule::program, 0,
                  ComputeBlockSizeExponent(setup.rate, 600, ChannelCountAtSampleRate(setup.rate, false)),
                  QString::fromLatin1(c.arming))));
    ASSERT_EQ(PARecordingModule::requests.size(), 1u);
    EXPECT_EQ(PARecordingModule::requests[0], c.request);
    EXPECT_EQ(monitor.Untriggered(), c.programSign < 0);
  }
}

TEST_F(PACaptureSetupTest, DeviceCountsAndDemo) {
  struct Case {
    int count;
    int devices;
    bool demo;
  };
  const Case cases[] = {{-3, 3, true}, {0, 0, true}, {9, 8, false}, {2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CaptureRun run(&context, c.count, Analyzer);
    EXPECT_EQ(run.capture->DeviceCount(), c.devices);
    EXPECT_EQ(run.capture->IsDemo(), c.demo);
  }
}

TEST(PACaptureHighRate, AdjustsOnlyTheChannelBytesAtTwoGigahertz) {
  quint8 program[50];
  for (int i = 0; i < 50; ++i) program[i] = quint8(i * 5);
  quint8 before[50];
  std::memcpy(before, program, sizeof program);
  PACapture::AdjustTrigProgramForHighRate(program, 50, 1999999999ULL, true);
  EXPECT_EQ(0, std::memcmp(program, before, sizeof program));
  PACapture::AdjustTrigProgramForHighRate(program, 50, 2000000000ULL, false);
  EXPECT_EQ(0, std::memcmp(program, before, sizeof program));
  PACapture::AdjustTrigProgramForHighRate(program, 50, 2000000000ULL, true);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(program[i], quint8(i >= 8 && i < 48 ? before[i] - 32 : before[i])) << i;
  PACapture::AdjustTrigProgramForHighRate(program, 20, 4000000000ULL, true);  // too short: left alone
  EXPECT_EQ(program[10], quint8(before[10] - 32));
}

TEST(PACaptureWorkingPriority, FollowsTheKernelVersionTest) {
  PAProtocolContext context(PARecordingModule::Table());
  for (bool kernel5 : {true, false}) {
    PACapture::SetKernelVersionTest([kernel5] { return kernel5; });
    CaptureRun run(&context, 1, Analyzer);
    EXPECT_EQ(run.capture->WorkingPriority(),
              quint32(kernel5 ? QThread::NormalPriority : QThread::HighPriority));
  }
  PACapture::SetKernelVersionTest(nullptr);
}

}  // namespace
