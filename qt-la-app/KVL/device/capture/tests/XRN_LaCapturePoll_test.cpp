// Captures polled from their start to "Capture Finished!!" and their data
// handed to the waveform conversion; stops and aborts.
#include <QSignalSpy>
#include <QThread>

#include <cstring>

#include "CaptureEngine.h"
#include "device/capture/tests/CaptureFixture.h"
#include "device/records/XRNConvertWfmThread.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/tests/StoreContents.h"
#include "records/CaptureRecordWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kFinished = 4;  // "Capture Finished!!"

// A time-stamp capture of the simulated analyzer at 200 MHz, 16 channels.
Bytes SimulatedCapture(int64_t triggerSample = 5000) {
  simanalyzer::CaptureSettings cs;
  cs.sampleRateHz = 200000000;
  cs.channelWidth = 16;
  cs.channelMask = 0xFFFF;
  cs.sampleCount = 30000;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(cs, 11);
  sim::TimeStampFormat format;
  format.slices = sim::SlicesPerRecord(cs.sampleRateHz);
  format.sampleBits = 16;
  std::vector<sim::SampleWord> samples;
  for (uint32_t s : truth.samples) samples.push_back({s, 0});
  Bytes bytes;
  sim::CaptureRecordWriter writer(bytes);
  writer.WriteSampleCapture(format, samples.data(), samples.size(), triggerSample);
  return bytes;
}

// The store the conversion makes of the bytes when it reads them directly.
std::vector<StoreRecord> ReferenceStore(const Bytes& bytes) {
  WfmDataStore store;
  store.Create();
  MemoryCaptureSource source(bytes, 4096);
  XRNConvertWfmThread::Settings s;
  s.sampleRate = 200000000;
  s.sampleBits = 16;
  s.timeStampStorage = true;
  s.noGap = true;
  std::vector<uchar> buffer(1 << 20);
  XRNConvertWfmThread thread(store, source, buffer.data(), buffer.size(), s);
  thread.run();
  return StoreContents(store);
}

class PollTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    progress = std::make_unique<QSignalSpy>(capture.get(), &XRN_LaCapture::UpdateCaptureProgress);
    cleared = std::make_unique<QSignalSpy>(capture.get(), &XRN_LaCapture::ClearRunning);
  }
  void TearDown() override {
    progress.reset();
    cleared.reset();
    CaptureFixture::TearDown();
  }
  int LastCode() const { return progress->isEmpty() ? -1 : progress->last().at(1).toInt(); }
  double LastProgress() const { return progress->isEmpty() ? -1 : progress->last().at(0).toDouble(); }
  bool WaitForClearRunning() { return cleared->count() > 0 || cleared->wait(20000); }

  std::unique_ptr<QSignalSpy> progress;
  std::unique_ptr<QSignalSpy> cleared;
};

TEST_F(PollTest, DeviceMemoryCaptureIsPolledToFinishedAndConverted) {
  const Bytes bytes = SimulatedCapture();
  device.memory = bytes;
  const quint32 units = quint32(bytes.size() / 64);
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000),          // read by the start
                     FakeDevice::FwBlock(0, false, 0x10000),          // waiting for the trigger
                     FakeDevice::FwBlock(units / 2, false, 0x40000),  // triggered
                     FakeDevice::FwBlock(units, true, 0x40000 | 0x7)};
  capture->SetTimeStampMode(true);
  capture->BeginCapture();
  capture->CheckDsoReady();
  ASSERT_TRUE(capture->IsRunning());

  capture->checkDataReady();
  EXPECT_EQ(LastCode(), 8 | (1 << 24));  // "Wait For Trigger", time-stamp storage
  capture->checkDataReady();
  EXPECT_EQ(LastCode(), 9 | (1 << 24));  // "Post-Trigger"
  EXPECT_NEAR(LastProgress(), double(units / 2) * 64 / double(capture->GetEffectiveCaptureSize()), 1e-9);
  QThread::msleep(5);  // the trigger-out pulse time (none) has passed
  capture->checkDataReady();
  EXPECT_TRUE(capture->IsDataComplete());
  EXPECT_EQ(LastCode(), 1);
  EXPECT_TRUE(capture->IsRunning());
  capture->checkDataReady();  // starts the conversion
  EXPECT_FALSE(capture->IsRunning());
  ASSERT_TRUE(WaitForClearRunning());
  EXPECT_EQ(LastCode(), kFinished);
  EXPECT_EQ(StoreContents(store), ReferenceStore(bytes));
  EXPECT_EQ(capture->GetBytesRead(), qint64(bytes.size()));
  EXPECT_TRUE(device.Has("paStop(3)"));
  EXPECT_TRUE(device.Has("laStop(3)"));
  // Trigger position 50 percent of 31 MiB in 64-byte units of 16-bit samples,
  // plus the fine offset of byte 57 (0 here).
  EXPECT_EQ(capture->GetDeviceTriggerOffset(0),
            quint32((31ll * 50 * 1048576 / 100) / 64 * (64 * 8 / capture->GetDeviceChannelWidth())));
}

struct RingCase {
  const char* name;
  bool wrapped;
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class PcRamTest : public PollTest, public ::testing::WithParamInterface<RingCase> {};

// The library's read thread fills the ring; the conversion reads it back in
// order, also when the data wraps around the end of the ring.
TEST_P(PcRamTest, CaptureIsPolledToFinishedAndConverted) {
  const Bytes bytes = SimulatedCapture();
  capture->ApplyStorageMode(0);
  capture->BeginCapture();
  capture->CheckDsoReady();
  ASSERT_TRUE(capture->IsRunning());
  ASSERT_NE(device.ring, nullptr);
  ASSERT_GT(device.ringSize, bytes.size() + 8192);
  if (GetParam().wrapped) {
    const size_t first = 3000;
    device.ringStart = device.ringSize - first;
    std::memcpy(device.ring + device.ringStart, bytes.data(), first);
    std::memcpy(device.ring, bytes.data() + first, bytes.size() - first);
    device.ringEnd = bytes.size() - first;
  } else {
    device.ringStart = 4096;
    std::memcpy(device.ring + 4096, bytes.data(), bytes.size());
    device.ringEnd = 4096 + bytes.size();
  }
  device.threadStates = {2, 3, 5};
  device.transferredPerTick = bytes.size() / 3 + 1;

  capture->checkDataReady();
  EXPECT_EQ(LastCode(), 8 | (1 << 24));
  capture->checkDataReady();
  EXPECT_EQ(LastCode(), 9 | (1 << 24));
  capture->checkDataReady();
  EXPECT_TRUE(capture->IsDataComplete());
  EXPECT_TRUE(capture->IsReadThreadEnded());
  EXPECT_TRUE(device.Has("paStop(3)"));
  capture->checkDataReady();
  ASSERT_TRUE(WaitForClearRunning());
  EXPECT_EQ(LastCode(), kFinished);
  EXPECT_EQ(StoreContents(store), ReferenceStore(bytes));
}

INSTANTIATE_TEST_SUITE_P(Rings, PcRamTest,
                         ::testing::Values(RingCase{"Straight", false}, RingCase{"Wrapped", true}),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

struct StopCase {
  int clockMode;
  bool timeStamp;
  quint32 units;
  qint64 expectedEnd;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << "clock mode " << c.clockMode << (c.timeStamp ? ", time stamps" : ", samples") << ", " << c.units
      << " units";
}

class StopTest : public PollTest, public ::testing::WithParamInterface<StopCase> {};

// The user's stop forces the trigger and reads only what the device stored
// (less a margin at the end of a timing capture).
TEST_P(StopTest, ReadsUpToTheStoredData) {
  const StopCase& c = GetParam();
  if (c.clockMode) capture->setClockMode(c.clockMode);
  capture->SetTimeStampMode(c.timeStamp);
  device.memory.assign(4 << 20, 0x5A);
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000), FakeDevice::FwBlock(c.units, false, 0x10000),
                     FakeDevice::FwBlock(c.units, false, 0x10000),
                     FakeDevice::FwBlock(c.units, true, 0x10000)};
  capture->BeginCapture();
  capture->CheckDsoReady();
  capture->checkDataReady();
  capture->StopCapture();
  EXPECT_TRUE(capture->IsStopRequested());
  EXPECT_EQ(capture->GetDataEnd(), c.expectedEnd);
  EXPECT_TRUE(device.Has("laSetTrigState(3,1)"));
  EXPECT_TRUE(device.Has("paSetWatchDog(3,1)"));
  capture->checkDataReady();  // finished, accepted because of the stop
  EXPECT_TRUE(capture->IsDataComplete());
  capture->checkDataReady();
  ASSERT_TRUE(WaitForClearRunning());
  EXPECT_EQ(LastCode(), kFinished);
  EXPECT_EQ(capture->GetBytesRead(), c.expectedEnd);
  EXPECT_FALSE(capture->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Margins, StopTest,
                         // The memory depth is whole MiB once the settings were applied (31 MiB).
                         ::testing::Values(StopCase{0, false, 100, 100 * 64 - 5 * 64},
                                           StopCase{0, false, 0, 0},  // nothing stored: nothing read
                                           StopCase{3, false, 10, 10 * 64 + 4096},
                                           StopCase{0, true, 10,
                                                    10 * 64 + ((31ll << 20) / 10 + 63) / 64 * 64}));

TEST_F(PollTest, AbortOfAClosingPageEndsTheCaptureWithoutConversion) {
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000)};
  QSignalSpy exit(capture.get(), &XRN_LaCapture::sig_ExitStop);
  capture->BeginCapture();
  capture->CheckDsoReady();
  capture->checkDataReady();
  ASSERT_TRUE(capture->IsRunning());
  capture->AbortCapture(true);
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_EQ(exit.count(), 1);
  EXPECT_TRUE(device.Has("laStop(3)"));
  // A late tick would find the data complete but starts no conversion.
  device.fwBlocks = {FakeDevice::FwBlock(10, true, 0x40000)};
  capture->StartConversion();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(cleared->count(), 0);
}

TEST_F(PollTest, ControllerDestroyedDuringConversionWaitsForIt) {
  device.memory = SimulatedCapture();
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x40000), FakeDevice::FwBlock(100, true, 0x40000)};
  capture->SetTimeStampMode(true);
  capture->BeginCapture();
  capture->CheckDsoReady();
  capture->StopCapture();
  capture->checkDataReady();
  capture->checkDataReady();
  progress.reset();
  cleared.reset();
  capture.reset();  // must not leave the thread reading a deleted controller
  SUCCEED();
}

// A stacked device that cannot report its memory status has the page show
// the message once, not on every tick while its partner still runs.
TEST_F(PollTest, DeviceFailedMessageOpensOnce) {
  int deviceSlots[2] = {3, 4};
  capture->setVMIndex(deviceSlots, 2);
  device.fwBySlot[3] = {FakeDevice::FwBlock(0, false, 0x10000, false)};
  device.fwBySlot[4] = {FakeDevice::FwBlock(0, false, 0x10000, true)};
  capture->StartCaptureByStorageMode();
  ASSERT_TRUE(capture->IsRunning());
  for (int tick = 0; tick < 5; ++tick) capture->checkDataReady();
  EXPECT_EQ(page.deviceFailedMessages, 1);
  EXPECT_FALSE(capture->IsDataComplete());
}

TEST_F(PollTest, UnreadableDeviceIsDroppedAfterFiveReads) {
  device.fwBlocks = {QByteArray(1024, '\0')};
  QSignalSpy reset(capture.get(), &XRN_LaCapture::sig_ResetDevice);
  capture->StartCaptureByStorageMode();
  for (int tick = 0; tick < 6 && capture->GetSlot(0) != XRN_LaCapture::kNoSlot; ++tick)
    capture->checkDataReady();
  EXPECT_EQ(capture->GetSlot(0), XRN_LaCapture::kNoSlot);
  EXPECT_EQ(reset.count(), 1);
}

}  // namespace

namespace {

TEST_F(CaptureFixture, LiveBlockSizeFollowsRateAndThrottle) {
  EXPECT_EQ(capture->GetLiveBlockSize(), 0x1400000u);  // 16 channels x 200 MHz
  capture->setSampleRate(10000000);
  EXPECT_EQ(capture->GetLiveBlockSize(), 0x200000u);  // 16 channels x 10 MHz
  capture->setChannelMode(64);
  capture->setSampleRate(500000000);
  EXPECT_EQ(capture->GetLiveBlockSize(), 0x1400000u);
  capture->SetTimeStampMode(true);
  capture->SetLiveThrottleLevel(11);
  device.memory.assign(1 << 20, 1);
  std::vector<uchar> buffer(0x1400000);
  EXPECT_FALSE(capture->ReadLiveBlock(buffer.data()));  // not running
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000)};
  capture->CheckDsoReady();
  ASSERT_TRUE(capture->IsRunning());
  device.calls.clear();
  EXPECT_TRUE(capture->ReadLiveBlock(buffer.data()));
  EXPECT_TRUE(device.Has("laRead(3,1024)"));
  EXPECT_EQ(capture->GetLiveBlockBytes(), 1024);
}

// Device memory: 3 leading zero records are dropped, a chunk whose first 6
// records are all zero keeps them, and a leading information block goes.
TEST_F(CaptureFixture, FirstChunkLosesLeadingZerosAndInformationBlock) {
  struct Case {
    std::vector<uint8_t> head;
    size_t expectedDrop;
  };
  std::vector<uint8_t> marker(1024, 0x11);
  for (int w = 0; w < 2; ++w) {
    const uint32_t m = 0x96946217u;
    std::memcpy(marker.data() + 4 * w, &m, 4);
  }
  const std::vector<Case> cases = {
      {std::vector<uint8_t>(3 * 64, 0), 3 * 64}, {std::vector<uint8_t>(6 * 64, 0), 0}, {marker, 1024}};
  for (const Case& c : cases) {
    MakeCapture();
    device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000)};
    device.memory = c.head;
    device.memory.resize(c.head.size() + 4096, 0x42);
    device.readPos = 0;
    capture->CheckDsoReady();
    std::vector<uchar> dest(0x100000);
    quint64 length = dest.size();
    capture->ReadCaptureData(dest.data(), &length);
    EXPECT_EQ(length, device.memory.size() - c.expectedDrop);
    EXPECT_EQ(dest[0], c.expectedDrop ? 0x42 : device.memory[0]);
  }
}

// The last chunk asks the device for whole KiB but hands out only what is left.
TEST_F(CaptureFixture, LastChunkIsCutToTheRemainingBytes) {
  device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000)};
  device.memory.assign(40000000, 0x42);
  capture->CheckDsoReady();
  std::vector<uchar> dest(0x100000);
  const qint64 total = capture->GetEffectiveCaptureSize();
  quint64 length = 0;
  qint64 read = 0;
  bool more = true;
  while (more) {
    length = dest.size();
    more = capture->ReadCaptureData(dest.data(), &length);
    read += qint64(length);
  }
  EXPECT_EQ(read, total);
  const std::vector<std::string> reads = device.CallsOf("laRead(3,");
  ASSERT_FALSE(reads.empty());
  const qint64 tail = total % 0x100000;
  EXPECT_EQ(reads.back(), "laRead(3," + std::to_string((tail + 1023) / 1024 * 1024) + ")");
}

}  // namespace

namespace {

TEST_F(PollTest, LoggerFileIsImportedIntoTheStore) {
  const Bytes bytes = SimulatedCapture();
  device.logData = bytes;
  capture->SetTimeStampMode(true);
  WfmDataStore imported;
  imported.Create();
  ASSERT_TRUE(capture->ImportLoggerFile("/tmp/capture.LOG", &imported, false, 4242));
  EXPECT_TRUE(device.Has("laLogReadFile(/tmp/capture.LOG)"));
  EXPECT_EQ(capture->GetMemorySize(), qint64(bytes.size()));
  EXPECT_EQ(capture->GetCaptureTime(), 4242);
  EXPECT_EQ(StoreContents(imported), ReferenceStore(bytes));
  EXPECT_EQ(LastCode(), 2);  // "Data Processing.."

  device.logOpens = false;
  WfmDataStore none;
  none.Create();
  EXPECT_FALSE(capture->ImportLoggerFile("/tmp/missing.LOG", &none, false, 0));
  EXPECT_EQ(none.Count(), 0);
}

}  // namespace

namespace {

TEST_F(PollTest, LoggingToAPcFileRunsUntilTheLoggerHasFinished) {
  capture->SetLoggerTarget(QString::fromUtf8(qgetenv("HOME")) + "/logs");
  ASSERT_TRUE(capture->SetStorageMode(2));
  device.logStates = {1, 1, 4};
  capture->BeginCapture();
  ASSERT_TRUE(capture->IsRunning());
  EXPECT_TRUE(capture->IsTimeStampMode());
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  const int init = device.IndexOf("laLogInit(3)");
  EXPECT_GT(init, device.IndexOf("paSelectProtocolOC(3,300,200000000,0,0)"));
  ASSERT_EQ(device.CallsOf("laLogStart").size(), 1u);
  EXPECT_EQ(capture->GetLoggerFilePath(), capture->GetLoggerTarget() + "/LA_0001.tmp");
  EXPECT_FALSE(capture->GetLogUserParameters().isEmpty());
  capture->CheckDsoReady();  // the gate finds the logger running: no second start
  EXPECT_EQ(device.CallsOf("laLogStart").size(), 1u);

  capture->checkDataReady();
  EXPECT_EQ(LastCode(), 0);
  capture->onLaLogStop();
  EXPECT_TRUE(device.Has("laLogStop(3)"));
  capture->checkDataReady();  // the logger reports its end
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_EQ(LastCode(), kFinished);
  EXPECT_EQ(cleared->count(), 1);
  EXPECT_TRUE(device.Has("laLogClose(3)"));
}

}  // namespace

namespace {

TEST_F(PollTest, PcRamTimeLimitStopsTheCaptureAfterTheTrigger) {
  capture->ApplyStorageMode(0);
  capture->SetTimeLimit(true, 1);
  capture->BeginCapture();
  capture->CheckDsoReady();
  device.threadStates = {3};
  capture->checkDataReady();  // post-trigger: the limit starts counting
  EXPECT_EQ(page.breaks, 0);
  QThread::msleep(5);
  capture->checkDataReady();
  EXPECT_EQ(page.breaks, 1);
  EXPECT_TRUE(capture->IsStopRequested());
  EXPECT_EQ(LastCode(), 9 | (1 << 24) | (1 << 25));  // "Force Triggered"
}

}  // namespace

namespace {

// A ring the library does not take is a failed capture, not an empty one.
TEST_F(PollTest, PcRamReadThreadRefusedFailsTheStart) {
  capture->ApplyStorageMode(0);
  device.refuseReadThread = true;
  QSignalSpy failed(capture.get(), &XRN_LaCapture::sig_FwLoadFailed);
  capture->BeginCapture();
  capture->CheckDsoReady();
  EXPECT_EQ(failed.count(), 1);
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_TRUE(device.Has("paStop(3)"));
}

}  // namespace
