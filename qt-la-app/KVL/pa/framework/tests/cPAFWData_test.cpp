#include "pa/framework/cPAFWData.h"

#include "device/wfm/WfmDataStore.h"
#include "pa/framework/tests/PADeviceRecordWriter.h"
#include "pa/framework/tests/PATestModule.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <vector>

namespace {

using W = PADeviceRecordWriter;

// An engine that notes what it is handed.
class RecordingEngine : public cPAFWData {
 public:
  explicit RecordingEngine(PAProtocolContext* context = nullptr) : cPAFWData(context) {}
  void DecodeRecord() override {}
  void BuildReportRow() override {}
  // Reads every record of the blocks; the results in order.
  std::vector<qint32> Run(const std::vector<QByteArray>& blocks) {
    std::vector<qint32> results;
    for (const QByteArray& block : blocks) {
      ClearCurrentRecord();
      if (!SetCaptureData(block.constData(), block.size())) continue;
      for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
        results.push_back(r);
        times.push_back(timePs);
      }
    }
    return results;
  }
  std::vector<quint64> times;
};

TEST(cPAFWData, TimeBaseOfTheSampleRate) {
  EXPECT_EQ(cPAFWData::PsPerTick(100000000), 10000u);
  EXPECT_EQ(cPAFWData::PsPerTick(2000000000), 4000u);
  EXPECT_EQ(cPAFWData::PsPerTick(0), 0u);
  EXPECT_EQ(cPAFWData::VoltageLevel(0x123), 28);
  EXPECT_EQ(cPAFWData::VoltageLevel(0xFFF), 400);
}

// Lane records through the engine: ticks, overflow, types and control values.
TEST(cPAFWData, LaneRecordsTimesTypesAndControls) {
  PAProtocolContext context;
  RecordingEngine engine(&context);
  ASSERT_TRUE(engine.BeginLaneCapture(4096, 8));
  engine.psPerTick = 10000;
  quint8 lane[8] = {};
  engine.SetLaneBuffer(lane, 8);
  const QByteArray stream = W().Lane(W::Header(0, 0), 8, {1})                     // ticks 0
                                .Lane(W::Header(0, 0xFFFFFF), 8, {2})             // longest gap
                                .Lane(W::Header(0x10000000, 1), 8, {3})           // overflow, type 0
                                .Lane(W::Header(0x05000000, 1), 8, {4})           // unknown type: data
                                .Lane(W::Header(0x01000000, 1), 8, {0x1234ABCD})  // control
                                .Lane(W::Header(0x02000000, 1), 8, {0x123})       // voltage A
                                .Lane(W::Header(0x04000000, 1), 8, {0x0C10})      // level pair
                                .Lane(W::Header(0, 1), 8, {0})                    // empty payload
                                .bytes();
  // Split in the middle of a record: it is read once, whole.
  const std::vector<qint32> results = engine.Run({stream.left(30), stream.mid(30)});
  const std::vector<qint32> expected = {cPAFWData::kDataRecord,    cPAFWData::kDataRecord,
                                        cPAFWData::kDataRecord,    cPAFWData::kDataRecord,
                                        cPAFWData::kControlRecord, cPAFWData::kControlRecord,
                                        cPAFWData::kControlRecord, cPAFWData::kEmptyRecord};
  EXPECT_EQ(results, expected);
  ASSERT_EQ(engine.times.size(), 8u);
  EXPECT_EQ(engine.times[0], 0u);
  EXPECT_EQ(engine.times[1], 16777215ull * 10000);
  EXPECT_EQ(engine.ctrlValue, qint16(0xABCD));
  EXPECT_EQ(engine.voltageA, 28);
  EXPECT_TRUE(engine.voltageAValid);
  EXPECT_FALSE(engine.voltageBValid);
  EXPECT_EQ(engine.levelSpread, 4);
  engine.EndCapture();
}

TEST(cPAFWData, OverflowOfControlRecordsReachesTheNextDataRecord) {
  RecordingEngine engine;
  ASSERT_TRUE(engine.BeginLaneCapture(256, 4));
  quint8 lane[4];
  engine.SetLaneBuffer(lane, 4);
  const QByteArray stream = W().Lane(W::Header(0x01000000, 1, true), 4, {1})
                                .Lane(W::Header(0, 1), 4, {7})
                                .Lane(W::Header(0, 1), 4, {8})
                                .bytes();
  engine.ClearCurrentRecord();
  ASSERT_TRUE(engine.SetCaptureData(stream.constData(), stream.size()));
  EXPECT_EQ(engine.ReadNextRecord(), cPAFWData::kControlRecord);
  EXPECT_EQ(engine.ReadNextRecord(), cPAFWData::kDataRecord);
  EXPECT_TRUE(engine.overflow);
  EXPECT_EQ(engine.ReadNextRecord(), cPAFWData::kDataRecord);
  EXPECT_FALSE(engine.overflow);
}

TEST(cPAFWData, FixedRecordsStopBeforeAPartialLastRecord) {
  RecordingEngine engine;
  const quint8* cursor = nullptr;
  quint64 bytes = 0;
  EXPECT_FALSE(engine.SetRecordCursor(&cursor, 0, &bytes)) << "a record size below 4 never ends a block";
  EXPECT_FALSE(engine.SetRecordCursor(&cursor, 2, &bytes));
  ASSERT_TRUE(engine.SetRecordCursor(&cursor, 32, &bytes));
  engine.BeginCapture(1024, false, 1);
  QByteArray block = W().Fixed(W::Header(0, 1), 32).Fixed(W::Header(0x01000000, 1), 32, 0x00010022).bytes();
  block.append(QByteArray(20, '\x7F'));  // the head of a third record
  EXPECT_EQ(engine.Run({block}), (std::vector<qint32>{cPAFWData::kDataRecord, cPAFWData::kControlRecord}));
  EXPECT_EQ(cursor, reinterpret_cast<const quint8*>(block.constData()) + 32);
  EXPECT_EQ(bytes, 64u);
  EXPECT_EQ(engine.ctrlValue, 0x22);
  EXPECT_EQ(engine.ctrlFlag, 1);
  EXPECT_LT(engine.recordBuffer.size(), size_t(1024) * 68) << "one scratch entry per record, not per word";
  EXPECT_FALSE(engine.SetCaptureData(nullptr, 8));
  EXPECT_FALSE(engine.SetCaptureData(block.constData(), 0));
}

TEST(cPAFWData, BitFieldsCoverHighBitDownward) {
  RecordingEngine engine;
  qint32 a = 0, b = 0, c = 0;
  const cPAFWData::BitField fields[] = {
      {&a, 8, 8, 0, 0}, {&b, 9, 1, 0, 0}, {&c, 63, 4, 0, 0}, {nullptr, 0, 0, 0, 0}};
  engine.SetBitFieldTable(fields);
  engine.dataWord = 0xA000000000000200ull | 0x1FE;
  engine.ExtractBitFields();
  EXPECT_EQ(a, 0xFF);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0xA);
  engine.SetBitFieldTable(nullptr);
  a = -1;
  engine.ExtractBitFields();
  EXPECT_EQ(a, -1);
}

TEST(cPAFWData, RowsGoToTheirListsAndMarkedRowsTravel) {
  const auto table = [] {
    std::vector<PAProtocolDescriptor> t{PATestModule::Descriptor(600), PAProtocolDescriptor{}};
    return t;
  }();
  PAProtocolContext context(table.data());
  ASSERT_EQ(context.SelectProtocol(600), 2);
  zQListFileExt<PAReportRecord> main, second;
  QMutex mainMutex, secondMutex;
  context.engine->SetReportLists(&mainMutex, &secondMutex, &main, &second);
  const QByteArray block = W().Lane(W::Header(0, 5), 4, {1}).Lane(W::Header(0, 5), 4, {0x80000002}).bytes();
  EXPECT_EQ(context.FeedCaptureData(block.constData(), block.size(), 3), 2);
  EXPECT_EQ(context.FeedCaptureData(nullptr, 0, 0), 2) << "an empty last block";
  ASSERT_EQ(main.count(), 1);
  ASSERT_EQ(second.count(), 1);
  EXPECT_EQ(main.at(0)->listId, 0);
  EXPECT_EQ(second.at(0)->listId, 1);
  EXPECT_EQ(second.at(0)->cells[0].toULongLong(), 2u);
  EXPECT_EQ(context.engine->GetRecordCount(), 1);

  context.engine->AddMarkedRow(4);
  context.engine->AddMarkedRow2(9);
  QList<int> lists[2];
  context.engine->TakeMarkedRows(true, lists);
  EXPECT_EQ(lists[0], QList<int>{4});
  EXPECT_EQ(lists[1], QList<int>{9});
  context.engine->ResetDecodeState();
  QList<int> none[2];
  context.engine->TakeMarkedRows(true, none);
  EXPECT_TRUE(none[0].isEmpty());
  context.engine->TakeMarkedRows(false, lists);
  context.engine->TakeMarkedRows(true, none);
  EXPECT_EQ(none[1], QList<int>{9});
}

}  // namespace

namespace {

TEST(cPAFWData, RecordLayoutRules) {
  EXPECT_EQ(cPAFWData::RateFactor(2000000000, true), 8);
  EXPECT_EQ(cPAFWData::RateFactor(400000000, true), 1);
  EXPECT_EQ(cPAFWData::RateFactor(2000000000, false), 1);
  struct {
    quint64 rate;
    int protocol, channels, bits;
  } const cases[] = {
      {100000000, 860, 0, 256},        {4000000000ull, 860, 64, 256}, {100000000, 0x210060E, 0, 128},
      {100000000, 0x210060E, 32, 256}, {100000000, 600, 0, 64},       {100000000, 600, 64, 128},
      {100000000, 310, 0, 128},        {2000000000, 600, 32, 256},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConverterRecordBits(c.rate, c.protocol, c.channels), c.bits) << c.rate << " " << c.protocol;
  EXPECT_EQ(RecordClockRate(2000000000), 250000000u);
  EXPECT_EQ(RecordClockRate(2400000000ull), 300000000u);
}

// Records cut out by the waveform converter: 128-bit records with a
// 64-bit data word, at 100 MHz with the logic-analyzer mode on.
struct ConverterFixture : testing::Test {
  ConverterFixture() : table{PATestModule::Descriptor(600), PAProtocolDescriptor{}}, context(table.data()) {
    context.SelectProtocol(600);
    context.param->SetSampleRate(100000000);
    static_cast<quint8*>(context.param->ParamArea())[cProtocolParam::kLaModeAt] = 1;
  }
  static QByteArray Record(quint32 header, quint64 value, quint32 channels = 0) {
    return W().Lane(header, 12, {quint32(value), quint32(value >> 32), channels}).bytes();
  }
  std::vector<PAProtocolDescriptor> table;
  PAProtocolContext context;
};

TEST_F(ConverterFixture, ReadsControlVoltageAndDataRecords) {
  RecordingEngine engine(&context);
  engine.BeginCapture(4096, false, 2);
  qint32 low = 0;
  const cPAFWData::BitField fields[] = {{&low, 7, 8, 0, 0}, {nullptr, 0, 0, 0, 0}};
  engine.SetBitFieldTable(fields);
  const QByteArray block = Record(W::Header(0x01000000, 2, true), 0x1ABC) +
                           Record(W::Header(0x02000000, 3), 0x0000012300000000ull) +
                           Record(W::Header(0x03000000, 1), 0x0FFF) + Record(W::Header(0, 4), 0) +
                           Record(W::Header(0, 5), 0x12345678A5ull);
  const std::vector<qint32> results = engine.Run({block.left(20), block.mid(20)});
  EXPECT_EQ(results, (std::vector<qint32>{cPAFWData::kControlRecord, cPAFWData::kControlRecord,
                                          cPAFWData::kControlRecord, cPAFWData::kEmptyRecord,
                                          cPAFWData::kDataRecord}));
  EXPECT_EQ(engine.ctrlValue, 0x12BC);
  EXPECT_EQ(engine.ctrlFlag, 0x0800);
  EXPECT_EQ(engine.voltageA, 28);
  EXPECT_EQ(engine.voltageB, 400);
  EXPECT_EQ(low, 0xA5);
  EXPECT_TRUE(engine.overflow) << "the control record's overflow reaches the next data record";
  EXPECT_EQ(engine.timePs, 15u * 10000);
  engine.EndCapture();
}

TEST_F(ConverterFixture, WritesTheWaveformAndConvertsItAtTheEnd) {
  WfmDataStore store;
  store.Create();
  QString fileName;
  {
    RecordingEngine engine(&context);
    engine.SetWaveformTargets(nullptr, &store, nullptr, nullptr);
    engine.BeginCapture(4096, true, 2);
    fileName = engine.WaveFileName();
    ASSERT_FALSE(fileName.isEmpty());
    ASSERT_EQ(engine.perRecordHook, &cPAFWData::WriteWaveformSample);
    QByteArray block;
    for (int i = 0; i < 40; ++i) block += Record(W::Header(0, 10), 1 + i, quint32(i & 1));
    engine.Run({block});
    engine.EndCapture();
    EXPECT_TRUE(QFile::exists(fileName)) << "the file stays until the next capture";
    EXPECT_GT(store.Count(), 10);
    engine.BeginCapture(4096, false, 2);
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(engine.perRecordHook, nullptr);
  }
}

TEST_F(ConverterFixture, FixedRecordsWithAWaveformAreNotDecoded) {
  RecordingEngine engine(&context);
  const quint8* cursor = nullptr;
  ASSERT_TRUE(engine.SetRecordCursor(&cursor, 32, nullptr));
  engine.BeginCapture(4096, true, 1);
  const QByteArray block = W().Fixed(W::Header(0, 1), 32).Fixed(W::Header(0, 1), 32).bytes();
  EXPECT_TRUE(engine.Run({block}).empty());
  EXPECT_EQ(cursor, nullptr);
  engine.EndCapture();
}

}  // namespace
