#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include <zqplatform/SharedMemory.h>
#include "decode/DecodeRun.h"
#include "decode/LaDecodeHandler.h"
#include "decode/PluginLibrary.h"
#include "decode/tests/SyntheticCapture.h"
#include "core/WorkDirectories.h"
#include "core/pagefile/zQDataStream.h"

namespace {

const QString kFull = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestFull64.so");
const QString kPartial = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestPartial64.so");
const QString kDuplicate = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestDuplicate64.so");
constexpr qint64 kRate = 100000000;  // 10000 ps per sample

// A decoder row of a page: the handler wired as the waveform area wires it,
// over a synthetic capture whose channel 0 changes at every sample 0..19.
struct Row {
  SyntheticCapture capture;
  std::vector<DecodeLabel> labels;
  std::unique_ptr<LaDecodeHandler> handler;
  std::unique_ptr<QSignalSpy> ready, progress, exceptions;

  explicit Row(const QString& plugin = kFull, int records = 20) {
    SyntheticCapture::Clock(capture, records, 10000);
    DecodeLabel bus;
    bus.name = "DATA";
    bus.kind = DecodeLabel::Bus;
    bus.channels = {4, 5, 6, 7};
    DecodeLabel clock;
    clock.name = "CLK";
    clock.kind = DecodeLabel::Channel;
    clock.channels = {0};
    DecodeLabel row;
    row.name = "I2C";
    row.kind = DecodeLabel::DecoderRow;
    row.colourIndex = 9;
    row.displayFormat = 3;
    labels = {bus, clock, row};
    handler = std::make_unique<LaDecodeHandler>();
    QObject::connect(handler.get(), &LaDecodeHandler::sig_resultReady, handler.get(),
                     &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
    ready = std::make_unique<QSignalSpy>(handler.get(), &LaDecodeHandler::sig_resultReady);
    progress = std::make_unique<QSignalSpy>(handler.get(), &LaDecodeHandler::sig_DecodeProgress);
    exceptions = std::make_unique<QSignalSpy>(handler.get(), &LaDecodeHandler::sig_Exception);
    handler->SetChannelInfo(labels.data(), int(labels.size()), 2);
    handler->SetWaveData(&capture, nullptr, false, kRate, 0, 1700000000000);
    handler->LoadPlugin(plugin);
  }

  bool WaitIdle(int ms = 10000) {
    return QTest::qWaitFor([&] { return !handler->IsBusy(); }, ms);
  }
  _PLUGINCFG& cfg() { return handler->config(); }
  int finishedSignals() const {
    int n = 0;
    for (const QList<QVariant>& args : *progress) n += args.at(1).toInt() == LaDecodeHandler::Finished;
    return n;
  }
};

TEST(LaDecodeHandler, FirstDecodeAppliesDefaultsAsksForSettingsAndRunsOnTheThread) {
  Row row;
  ASSERT_TRUE(row.handler->isBound());
  EXPECT_FALSE(row.handler->IsConfigured());
  EXPECT_EQ(row.cfg().writeOutput, HostWriteOutput) << "the plug-in writes through the callback";
  EXPECT_EQ(row.cfg().colourIndex, 9u);
  EXPECT_EQ(row.cfg().displayFormat, 3);

  ASSERT_TRUE(row.handler->StartDecode());
  EXPECT_EQ(row.cfg().settings[15].first, 42) << "defaults applied";
  EXPECT_EQ(row.cfg().settings[15].second, 7) << "dialog ran";
  EXPECT_TRUE(row.cfg().flags & PLUGIN_FLAG_CONFIG_DIALOG);
  ASSERT_TRUE(row.WaitIdle());

  // Channel 0 changes at every sample; the range ends at the last sample.
  ASSERT_TRUE(row.handler->ResultsReady());
  ASSERT_EQ(row.handler->ResultCount(), 18);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(row.handler->ResultPositions()[i], uint64_t(i + 1));
    EXPECT_EQ(row.handler->ResultValues()[i], (i + 1) & 1);
    EXPECT_EQ(row.handler->ResultAttribute(i), 1) << "groups of one, not idle";
  }
  EXPECT_EQ(row.handler->ReportText().left(13), QByteArray("Time,Value\n1,"));
  EXPECT_TRUE(row.handler->ReportText().endsWith("18,0\n"));
  EXPECT_EQ(row.ready->size(), 1);
  EXPECT_EQ(row.progress->first().at(0).toInt(), 0);
  EXPECT_EQ(row.progress->last().at(0).toInt(), 1000);
  EXPECT_EQ(row.progress->last().at(1).toInt(), int(LaDecodeHandler::Finished));
  EXPECT_EQ(QByteArray(row.cfg().outputName),
            QString::asprintf("TMP%08X_ZqTestFull64.so", quint32(quintptr(row.handler.get()))).toLatin1());
  // What the plug-in learned from the message sequence: 4 bus entries and a
  // channel; 10000 ps per sample.
  EXPECT_EQ(row.cfg().settings[12].first, 5);
  EXPECT_EQ(row.cfg().settings[12].second, 10000);
  EXPECT_EQ(row.capture.accesses, 0) << "list access begun and ended";

  // Released results are gone, and the plug-in is told.
  const int notified = row.cfg().settings[13].first;
  row.handler->ReleaseResults();
  EXPECT_EQ(row.handler->ResultCount(), 0);
  EXPECT_EQ(row.handler->ResultValues(), nullptr);
  EXPECT_TRUE(row.handler->ReportText().isEmpty());
  EXPECT_EQ(row.cfg().settings[13].first, notified + 1);
}

TEST(LaDecodeHandler, RefusedDialogNeitherConfiguresNorDecodes) {
  Row row;
  row.cfg().optionBits = 0x0BAD;
  EXPECT_FALSE(row.handler->StartDecode());
  EXPECT_FALSE(row.handler->IsConfigured());
  EXPECT_EQ(row.cfg().dialogResult, 2);
  EXPECT_FALSE(row.handler->StartDecode()) << "asks again";
  EXPECT_FALSE(row.handler->IsBusy());
  EXPECT_EQ(row.cfg().pluginWord, 0) << "Analysis never called";
}

TEST(LaDecodeHandler, ThrowingDecoderIsReportedAndTheProgramGoesOn) {
  struct Case {
    int mode;
    const char* message;
  };
  for (const Case& c : {Case{1, "Decoder Exception(bad frame)"}, Case{2, "Decoder Exception(Unknown)"}}) {
    Row row;
    row.handler->ApplyDefaultSettings();
    row.cfg().settings[0].first = c.mode;
    ASSERT_TRUE(row.handler->StartDecode());
    ASSERT_TRUE(row.WaitIdle());
    ASSERT_EQ(row.exceptions->size(), 1);
    EXPECT_EQ(row.exceptions->first().at(0).toString(), c.message);
    EXPECT_EQ(row.handler->ResultCount(), 0);
    EXPECT_TRUE(row.handler->ResultsReady());
  }
  // On the calling thread (DecodeNow) the throw leaves no current decode
  // behind for the next callback.
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().settings[0].first = 1;
  EXPECT_FALSE(row.handler->DecodeNow(true));
  EXPECT_EQ(row.exceptions->size(), 1);
  EXPECT_EQ(CurrentDecode(), nullptr);
}

TEST(LaDecodeHandler, AbortWhileAnalysisRunsLeavesNoResultsAndNoSignal) {
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().settings[0] = {3, 20000};
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return row.cfg().pluginWord == 1; }, 5000));
  QElapsedTimer timer;
  timer.start();
  row.handler->Abort();
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_FALSE(row.handler->IsBusy());
  QTest::qWait(50);
  EXPECT_EQ(row.ready->size(), 0);
  EXPECT_FALSE(row.handler->ResultsReady());
  EXPECT_EQ(row.handler->ResultCount(), 0);
}

TEST(LaDecodeHandler, StoppingOneRowLeavesTheOtherRowsDecodeRunning) {
  Row busy;
  busy.handler->ApplyDefaultSettings();
  busy.cfg().settings[0] = {3, 300};
  Row stopped;
  stopped.handler->ApplyDefaultSettings();
  stopped.cfg().settings[0] = {3, 300};
  ASSERT_TRUE(busy.handler->StartDecode());
  ASSERT_TRUE(stopped.handler->StartDecode());
  stopped.handler->Abort();
  EXPECT_FALSE(stopped.handler->IsBusy());
  EXPECT_EQ(stopped.ready->size(), 0);
  EXPECT_EQ(stopped.handler->ResultCount(), 0);
  ASSERT_TRUE(busy.WaitIdle());
  EXPECT_EQ(busy.handler->ResultCount(), 18) << "the other row's decode ran to its end";
}

// Holds each decode that reads through it until every party is inside its
// plug-in at the same time. A host that decodes one row at a time never
// gets there: the meeting times out and says so.
class Meeting {
 public:
  explicit Meeting(int parties) : parties_(parties) {}
  bool Arrive() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_ >= parties_; });
  }

 private:
  const int parties_;
  int arrived_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
};

// A row's capture that takes the plug-in reading it to the meeting on its
// first sample read (the host reads samples only for the plug-in's lookups).
class MeetingCapture final : public DecodeCaptureSource {
 public:
  MeetingCapture(const DecodeCaptureSource& capture, Meeting& meeting)
      : capture_(capture), meeting_(meeting) {}
  qint64 RecordCount() const override { return capture_.RecordCount(); }
  quint64 TimeStampAt(qint64 i) const override { return capture_.TimeStampAt(i); }
  const uchar* SampleAt(qint64 i) const override {
    if (!arrived_.exchange(true)) met_ = meeting_.Arrive();
    return capture_.SampleAt(i);
  }
  int BytesPerSample() const override { return capture_.BytesPerSample(); }
  bool Met() const { return met_.load(); }

 private:
  const DecodeCaptureSource& capture_;
  Meeting& meeting_;
  mutable std::atomic<bool> arrived_{false};
  mutable std::atomic<bool> met_{false};
};

struct DecodeResult {
  std::vector<int32_t> values;
  std::vector<uint64_t> positions;
  QByteArray report;
  bool operator==(const DecodeResult& other) const {
    return values == other.values && positions == other.positions && report == other.report;
  }
};

DecodeResult ResultOf(const LaDecodeHandler& handler) {
  DecodeResult result;
  const qint64 n = handler.ResultCount();
  if (n > 0) {
    result.values.assign(handler.ResultValues(), handler.ResultValues() + n);
    result.positions.assign(handler.ResultPositions(), handler.ResultPositions() + n);
  }
  // The report text lives in the row's output mapping until the next decode.
  const QByteArray report = handler.ReportText();
  result.report = QByteArray(report.constData(), report.size());
  return result;
}

// Two rows decode at the same time, both inside their plug-ins at once, and
// each gets what it gets alone: with different decoders, and with the same
// decoder, whose state (results, messages) each row has to itself.
TEST(LaDecodeHandler, RowsDecodeSideBySideEachAsAlone) {
  const QString kEdges = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestEdges64.so");
  struct Case {
    const char* what;
    QString first, second;
  };
  for (const Case& c : {Case{"different decoders", kFull, kEdges}, Case{"one decoder", kFull, kFull}}) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Row> rows[2] = {std::make_unique<Row>(c.first, 20), std::make_unique<Row>(c.second, 37)};
    const qint64 rates[2] = {kRate, kRate / 2};
    DecodeResult alone[2];
    for (int i = 0; i < 2; ++i) {
      rows[i]->handler->SetWaveData(&rows[i]->capture, nullptr, false, rates[i], 0, 1700000000000);
      rows[i]->handler->ApplyDefaultSettings();
      ASSERT_TRUE(rows[i]->handler->StartDecode());
      ASSERT_TRUE(rows[i]->WaitIdle());
      alone[i] = ResultOf(*rows[i]->handler);
      ASSERT_FALSE(alone[i].values.empty()) << "row " << i;
    }
    ASSERT_FALSE(alone[0] == alone[1]) << "the rows' results tell them apart";

    Meeting meeting(2);
    std::unique_ptr<MeetingCapture> captures[2];
    for (int i = 0; i < 2; ++i) {
      captures[i] = std::make_unique<MeetingCapture>(rows[i]->capture, meeting);
      rows[i]->handler->SetWaveData(captures[i].get(), nullptr, false, rates[i], 0, 1700000000000);
    }
    ASSERT_TRUE(rows[0]->handler->StartDecode());
    ASSERT_TRUE(rows[1]->handler->StartDecode());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !rows[0]->handler->IsBusy() && !rows[1]->handler->IsBusy(); }, 30000));
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(captures[i]->Met()) << "row " << i << " was inside its plug-in with the other";
      EXPECT_TRUE(ResultOf(*rows[i]->handler) == alone[i]) << "row " << i;
      if (rows[i]->handler->library().path() == kFull) {
        EXPECT_EQ(rows[i]->cfg().settings[12].second, int(1000000000000 / rates[i])) << "its own messages";
      }
    }
  }
}

// The first holder of a plug-in file loads the file itself; a second one
// works on a private copy that goes when it lets go of it.
TEST(PluginLibrary, SecondHolderOfAFileLoadsAPrivateCopyThatGoesWithIt) {
  const QDir temp(GetWorkTempDirectory());
  const auto copies = [&] { return temp.entryList({"*_ZqTestFull64.so"}, QDir::Files); };
  ASSERT_TRUE(copies().isEmpty());
  PluginLibrary first;
  ASSERT_TRUE(first.Load(kFull));
  EXPECT_TRUE(copies().isEmpty());
  {
    PluginLibrary second;
    ASSERT_TRUE(second.Load(kFull));
    EXPECT_EQ(copies().size(), 1);
    EXPECT_EQ(second.path(), kFull) << "known by the file it stands for";
    EXPECT_NE(second.Analysis, first.Analysis) << "its own code and globals";
  }
  EXPECT_TRUE(copies().isEmpty());
  first.Unload();
  PluginLibrary again;
  ASSERT_TRUE(again.Load(kFull));
  EXPECT_TRUE(copies().isEmpty()) << "the file is free again";
}

TEST(LaDecodeHandler, TwoRequestsWhileBusyLeaveOnlyTheLastToRun) {
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().settings[0] = {3, 200};
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return row.cfg().pluginWord == 1; }, 5000));
  EXPECT_TRUE(row.handler->StartDecode());
  EXPECT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return row.handler->ResultsReady(); }, 10000));
  QTest::qWait(50);
  EXPECT_EQ(row.cfg().pluginWord, 2) << "the first decode and one pending one";
  EXPECT_EQ(row.finishedSignals(), 1);
  EXPECT_EQ(row.handler->ResultCount(), 18);
}

TEST(LaDecodeHandler, AttributesGroupItemsAtOnePositionAndMarkIdleOnes) {
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().settings[0].first = 4;  // 40 items at sample 10, one at 20
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  ASSERT_EQ(row.handler->ResultCount(), 41);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(row.handler->ResultAttribute(i), 31) << i;
  for (int i = 31; i < 40; ++i) EXPECT_EQ(row.handler->ResultAttribute(i), 9) << i;
  EXPECT_EQ(row.handler->ResultAttribute(40), 1);

  row.cfg().settings[0].first = 5;  // "idle bus", a failed conversion, "V1"
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  ASSERT_EQ(row.handler->ResultCount(), 3);
  EXPECT_EQ(row.handler->ResultAttribute(0), 1 | LaDecodeHandler::kIdleFlag);
  EXPECT_EQ(row.handler->ResultAttribute(1), 1 | LaDecodeHandler::kIdleFlag);
  EXPECT_EQ(row.handler->ResultAttribute(2), 1);
}

TEST(LaDecodeHandler, ResultCopiesGoToMappedFilesWhenMemoryIsShort) {
  DecodeResultCopy::SetAvailableMemoryOverride(0);
  Row row;
  row.handler->ApplyDefaultSettings();
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  DecodeResultCopy::SetAvailableMemoryOverride(-1);
  ASSERT_EQ(row.handler->ResultCount(), 18);
  EXPECT_EQ(row.handler->ResultPositions()[17], 18u);
  EXPECT_EQ(row.handler->ResultValues()[16], 1);
}

TEST(LaDecodeHandler, PluginWithFewEntryPointsDecodesWithoutReportOrAttributes) {
  Row row(kPartial);
  EXPECT_FALSE(row.handler->StartDecode()) << "no dialog: cannot be configured by asking";
  _PLUGINCFG settings;
  std::memset(&settings, 0, sizeof settings);
  settings.channelsInUse = 1;
  row.handler->CopyChannelSettings(&settings);
  row.handler->LoadPlugin(kFull);
  row.handler->LoadPlugin(kPartial);  // restored settings survive one load
  EXPECT_FALSE(row.handler->IsConfigured()) << "the second load asks again";
  row.handler->CopyChannelSettings(&settings);
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  EXPECT_EQ(row.handler->ResultCount(), 3);
  EXPECT_EQ(row.handler->ResultAttribute(0), 0) << "no DataConv, no attribute pass";
  EXPECT_TRUE(row.handler->ReportText().isEmpty());
  EXPECT_EQ(row.cfg().writeOutput, nullptr);
  EXPECT_EQ(row.handler->ChannelText(0), QString());
}

TEST(LaDecodeHandler, ReportTextFromTheNamedMappingElseFromTheTempFile) {
  Row row(kPartial);
  _PLUGINCFG settings;
  std::memset(&settings, 0, sizeof settings);
  row.handler->CopyChannelSettings(&settings);
  const QString name = QString::asprintf("TMP%08X_ZqTestPartial64.so", quint32(quintptr(row.handler.get())));
  const QString file = GetWorkingDirectory() + "Temp/" + name;
  QDir().mkpath(GetWorkingDirectory() + "Temp");
  QFile report(file);
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.write("Time,From file\n", 16);
  report.close();
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  EXPECT_EQ(row.handler->ReportText(), QByteArray("Time,From file\n"));

  // A mapping of that name wins over the file.
  zqplatform::SharedMemory mapping(name.toStdString());
  ASSERT_TRUE(mapping.create(64));
  std::memcpy(mapping.data(), "Time,From mapping\n", 18);
  row.handler->CopyChannelSettings(&settings);
  ASSERT_TRUE(row.handler->StartDecode());
  ASSERT_TRUE(row.WaitIdle());
  EXPECT_EQ(row.handler->ReportText(), QByteArray("Time,From mapping\n"));
  bool isFile = true;
  EXPECT_STREQ(row.handler->MapReportOutput(&isFile), "Time,From mapping\n");
  EXPECT_FALSE(isFile);
  zqplatform::SharedMemory::remove(name.toStdString());
  QFile::remove(file);

  Row full;
  full.handler->ApplyDefaultSettings();
  ASSERT_TRUE(full.handler->StartDecode());
  ASSERT_TRUE(full.WaitIdle());
  const char* text = full.handler->MapReportOutput(&isFile);
  EXPECT_TRUE(isFile);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text, full.handler->ReportText().constData()) << "one view, no copy";
}

TEST(LaDecodeHandler, LegacySettingsResetTheRecordAndKeepThemAsRestored) {
  Row row;
  row.cfg().pluginWord = 99;
  PluginSettingPair settings[16] = {};
  settings[4] = {1, 2};
  PluginChannelPair map[128] = {};
  map[3] = {30, 31};
  row.handler->ResetFromLegacySettings(0x21, 5000000, settings, map, 4, 0x100);
  EXPECT_EQ(row.cfg().pluginWord, 0);
  EXPECT_EQ(row.cfg().size, 1952u);
  EXPECT_EQ(row.cfg().lookupSample, HostLookupSample);
  EXPECT_EQ(row.cfg().settings[4].second, 2);
  EXPECT_EQ(row.cfg().channelMap[3].first, 30);
  EXPECT_EQ(row.cfg().channelsInUse, 4);
  EXPECT_EQ(row.cfg().flags, 0x100u);
  EXPECT_TRUE(row.handler->IsConfigured());
  EXPECT_TRUE(row.handler->IsRestored());
}

TEST(LaDecodeHandler, DecodeNowRunsOnTheCallingThread) {
  Row row;
  row.handler->ApplyDefaultSettings();
  ASSERT_TRUE(row.handler->DecodeNow(true));
  EXPECT_EQ(row.handler->ResultCount(), 18);
  EXPECT_FALSE(row.handler->IsBusy());
  EXPECT_TRUE(row.handler->ReportText().startsWith("Time,Value"));

  Row empty(kFull, 0);
  empty.handler->ApplyDefaultSettings();
  EXPECT_FALSE(empty.handler->DecodeNow(true));
  EXPECT_TRUE(empty.handler->ResultsReady());
  EXPECT_EQ(empty.finishedSignals(), 1);
}

TEST(LaDecodeHandler, LabelTableAndTimeRecordOfTheMessageSequence) {
  Row row;
  const PluginLabelEntry* table = row.handler->labelTable();
  const int kinds[] = {kLabelEntryBusFirst, kLabelEntryBusInner, kLabelEntryBusInner,
                       kLabelEntryBusLast,  kLabelEntrySingle,   kLabelEntryEnd};
  const int channels[] = {4, 5, 6, 7, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(table[i].kind, kinds[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table[i].channel, channels[i]) << i;
  EXPECT_STREQ(table[0].name, "DATA");
  EXPECT_STREQ(table[1].name, "");
  EXPECT_STREQ(table[4].name, "CLK");

  const PluginTimeInfo& time = row.handler->timeInfo();
  EXPECT_EQ(time.size, 96u);
  EXPECT_EQ(time.psPerSample, 10000);
  EXPECT_EQ(time.lastTimeStamp, 190000);
  EXPECT_EQ(time.captureStartUs, 1700000000000000);
  EXPECT_EQ(row.cfg().lastSample, 19);
  EXPECT_EQ(row.cfg().recordCount, 20);

  struct Case {
    qint64 rate;
    quint64 ps;
  };
  for (const Case& c : {Case{3, 333333333333ull}, Case{2000000000000, 1}, Case{0, 1}}) {
    row.handler->SetWaveData(&row.capture, nullptr, false, c.rate, 0, 0);
    EXPECT_EQ(row.handler->PsPerSample(), c.ps) << c.rate;
  }
  // Without a start time the calendar fields stay 0.
  EXPECT_EQ(row.handler->timeInfo().captureStartMs, 0);
  EXPECT_EQ(row.handler->timeInfo().captureStartUs, 0);
  EXPECT_EQ(row.handler->timeInfo().captureEndUs, 0);
  EXPECT_EQ(row.handler->timeInfo().referenceTimeUs, 0);

  DecodeTimeMarks marks;
  marks.cursor[0] = 50000;
  marks.cursor[DecodeTimeMarks::kTrigger] = 120000;
  row.handler->SetWaveData(&row.capture, nullptr, false, kRate, 0, 0);
  row.handler->SetTimeMarks(&marks);
  EXPECT_EQ(row.cfg().rangePoints[kRangeTrigger], 12);
  EXPECT_EQ(row.cfg().rangePoints[kRangeCursorA], 5);
}

TEST(LaDecodeHandler, ChannelMappingShiftsTheWholeMap) {
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().channelMap[127] = {40, 41};
  row.handler->SetChannelMapping(true, false);
  EXPECT_EQ(row.cfg().channelMap[0].first, -32);
  EXPECT_EQ(row.cfg().channelMap[127].second, 9);
  EXPECT_EQ(row.cfg().deviceChannelCount, 32);
  row.handler->SetChannelMapping(false, false);
  EXPECT_EQ(row.cfg().channelMap[127].second, 41);
  row.handler->SetChannelMapping(true, true);
  EXPECT_EQ(row.cfg().channelMap[127].second, 41) << "force changes only the mode";

  // A map taken from a label survives the next defaults.
  const int channels[] = {9, 8, 7};
  row.handler->SetChannelMapFromLabel(channels, 3);
  row.handler->ApplyDefaultSettings();
  EXPECT_EQ(row.cfg().channelMap[0].first, 9);
  EXPECT_EQ(row.cfg().channelMap[1].first, 7);
  EXPECT_EQ(row.cfg().settings[15].first, 42);
  EXPECT_EQ(row.handler->ChannelText(0), "9 CLK");
  EXPECT_EQ(row.handler->ChannelLabel(1), "DAT");
  EXPECT_EQ(row.handler->ReportColumns(&row.cfg()), "Clock,Value");
  ASSERT_NE(row.handler->ReportColumnWidths(), nullptr);
  EXPECT_EQ(row.handler->ReportColumnWidths()[0], 80);
}

TEST(LaDecodeHandler, LoadingPluginsKeepsOrResetsSettings) {
  Row row;
  row.handler->ApplyDefaultSettings();
  row.cfg().settings[3].first = 77;
  row.handler->LoadPlugin(kFull);  // same path: nothing happens
  EXPECT_EQ(row.cfg().settings[3].first, 77);
  EXPECT_TRUE(row.handler->IsConfigured());
  row.handler->LoadPlugin(kDuplicate);
  EXPECT_EQ(row.cfg().settings[13].first, 1) << "DeleteNotify before unloading";
  row.handler->LoadPlugin(kFull);  // a second plug-in: its defaults
  EXPECT_EQ(row.cfg().settings[3].first, 0);
  EXPECT_EQ(row.cfg().settings[15].first, 42);
  EXPECT_FALSE(row.handler->IsConfigured());

  Row fresh;
  EXPECT_EQ(fresh.cfg().settings[15].first, 0) << "a fresh handler gets no defaults on load";
}

TEST(LaDecodeHandler, SettingsBlockRoundTripsByVersion) {
  Row source;
  source.handler->ApplyDefaultSettings();
  source.cfg().optionBits = 0x1234;
  source.cfg().settings[2] = {5, -6};
  source.cfg().channelMap[100] = {70, 71};
  source.cfg().channelsInUse = 3;
  source.cfg().flags = 0x8000;
  for (int version : {101, 105}) {
    QByteArray bytes;
    {
      zQDataStream out(&bytes, QIODevice::WriteOnly);
      source.handler->SaveSettings(out, version);
      out.Close();
    }
    Row target;
    target.cfg().channelsInUse = 9;
    target.cfg().flags = 0x4;
    zQDataStream in(&bytes, QIODevice::ReadOnly);
    target.handler->LoadSettings(in, version);
    in.Close();
    EXPECT_TRUE(target.handler->IsConfigured());
    EXPECT_TRUE(target.handler->IsRestored());
    EXPECT_EQ(target.cfg().optionBits, 0x1234);
    EXPECT_EQ(target.cfg().settings[2].second, -6);
    EXPECT_EQ(target.cfg().channelMap[100].second, 71);
    EXPECT_EQ(target.cfg().channelsInUse, version > 101 ? 3 : 9) << version;
    EXPECT_EQ(target.cfg().flags, version > 104 ? 0x8000u : 0x4u) << version;

    // A cut block changes nothing.
    QByteArray cut = bytes.left(bytes.size() / 2);
    Row damaged;
    zQDataStream broken(&cut, QIODevice::ReadOnly);
    damaged.handler->LoadSettings(broken, version);
    broken.Close();
    EXPECT_FALSE(damaged.handler->IsConfigured());
    EXPECT_EQ(damaged.cfg().optionBits, 0);
  }
}

TEST(HostLookupSample, AnswersTheStateAndTheNextChange) {
  SyntheticCapture capture(1);
  capture.Add(2000, 0x01);
  capture.Add(5000, 0x02);
  capture.Add(9000, 0x04);
  DecodeRun run;
  run.source = &capture;
  run.psPerSample = 1000;
  uint8_t out[16];
  EXPECT_EQ(HostLookupSample(0, out), -1) << "no current decode";
  EXPECT_EQ(HostNoData(nullptr), 1);
  SetCurrentDecode(&run);
  EXPECT_EQ(HostNoData(nullptr), 0);

  struct Case {
    int64_t sample;
    int64_t next;
    uint8_t state;
  };
  const Case fresh[] = {{0, 5, 0x01}, {3, 5, 0x01},  {4, 5, 0x01},   {5, 9, 0x02},
                        {8, 9, 0x02}, {9, -1, 0x00}, {-1, -1, 0x00}, {12, -1, 0x00}};
  for (const Case& c : fresh) {
    run.cacheIndex = 0;
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(HostLookupSample(c.sample, out), c.next) << c.sample;
    EXPECT_EQ(out[0], c.state) << c.sample;
    EXPECT_EQ(out[15], 0) << "bytes beyond the record are cleared";
  }
  run.cacheIndex = 0;
  EXPECT_EQ(HostLookupSample(5, out), 9);  // cache now points at the last record
  EXPECT_EQ(HostLookupSample(9, out), -1);
  EXPECT_EQ(out[0], 0x04);

  // A stop request ends the data and raises the plug-in's flag again.
  run.abortFlag = 0;
  run.stopRequested = true;
  EXPECT_EQ(HostLookupSample(3, out), -1);
  EXPECT_EQ(run.abortFlag, 1);
  SetCurrentDecode(nullptr);
}

// Several readers of one decode walk the capture at once. Whatever the
// reader slots serve must be what the lookup gives without them for the same
// cache: the same state bytes and next change, also where records share a
// sample window and at the last record.
TEST(HostLookupSample, InterleavedReadersGetWhatTheSearchGives) {
  SyntheticCapture capture(2);
  uint64_t t = 0;
  for (int i = 0; i < 300; ++i) {
    t += (i % 7 == 3) ? 400 : 1000 * uint64_t(1 + i % 4);  // some records share a 1000 ps sample
    capture.Add(t, quint32(i * 37));
  }
  DecodeRun run, reference;
  run.source = reference.source = &capture;
  run.psPerSample = reference.psPerSample = 1000;
  const int64_t lastSample = int64_t(t / 1000);
  int64_t position[3] = {0, 5, 40};
  for (int step = 0; step < 2000; ++step) {
    const int reader = (step + step / 5) % 3;
    const int64_t asked = position[reader];
    reference.ResetLookupCache();
    reference.cacheIndex = run.cacheIndex;
    uint8_t got[16], want[16];
    std::memset(got, 0xEE, sizeof got);
    std::memset(want, 0xDD, sizeof want);
    SetCurrentDecode(&reference);
    const int64_t expected = HostLookupSample(asked, want);
    SetCurrentDecode(&run);
    const int64_t answer = HostLookupSample(asked, got);
    SetCurrentDecode(nullptr);
    ASSERT_EQ(answer, expected) << "step " << step << " sample " << asked;
    ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "step " << step << " sample " << asked;
    position[reader] = answer >= 0 ? answer : (asked * 13 + 7) % (lastSample + 2);
  }
}

}  // namespace
