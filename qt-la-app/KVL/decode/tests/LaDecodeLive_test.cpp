// Live decoding: the block ring, the live result lists and report store,
// the waits of the live callbacks, and live I2C decoders fed block by block
// by a test converter, against the decode of the whole capture.
#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "I2cTestBus.h"
#include "decode/LaDecodeHandler.h"
#include "decode/LiveBlockRing.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

const QString kFull = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestFull64.so");
const QString kI2c = QStringLiteral(QRX_TEST_PLUGIN_DIR "/../../../bin/plugin/x64/ZqI2C64.so");
constexpr qint64 kRate = 50000000;
constexpr qint64 kPs = 20000;

TEST(LiveBlockRing, HundredSlotsHoldNinetyEightUnreadBlocks) {
  LiveBlockRing ring(100, 16);
  int pushed = 0;
  while (pushed < 200 && ring.Push(16)) ++pushed;
  EXPECT_EQ(pushed, 98);
  ASSERT_TRUE(ring.HasNewItem());
  EXPECT_EQ(ring.ReadSize(), 16);
  ring.AdvanceRead();
  EXPECT_TRUE(ring.Push(8)) << "a read slot frees room for one more";
  EXPECT_FALSE(ring.Push(8));
  for (int i = 0; i < 98; ++i) ring.AdvanceRead();
  EXPECT_FALSE(ring.HasNewItem());
}

TEST(LiveReportStore, RowsSpillIntoNewBlocksFreedOnlyWhenAllTheirRowsAreGone) {
  LiveReportStore store(64);
  const QByteArray row(30, 'r');
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.AppendRow(i, row.constData(), row.size()));
  EXPECT_EQ(store.BlockCount(), 3) << "two 30-byte rows to a 64-byte block";
  EXPECT_FALSE(store.AppendRow(9, QByteArray(65, 'x').constData(), 65)) << "longer than a block";
  EXPECT_EQ(store.DropRowsBefore(1), 1);
  EXPECT_EQ(store.BlockCount(), 3) << "row 1 still lives in the first block";
  EXPECT_EQ(store.DropRowsBefore(2), 1);
  EXPECT_EQ(store.BlockCount(), 2);
  EXPECT_EQ(store.DroppedRows(), 2);
  EXPECT_EQ(store.DropRowsBefore(100), 3);
  EXPECT_EQ(store.BlockCount(), 1) << "the current block stays for the next rows";
  ASSERT_EQ(store.Rows().size(), 0u);
}

// A live row of the test decoder over a growing capture.
struct LiveRow {
  SyntheticCapture capture;
  std::vector<DecodeLabel> labels{DecodeLabel()};
  LaDecodeHandler handler;
  LiveDecodeSync sync;

  explicit LiveRow(const QString& plugin = kFull) {
    labels[0].kind = DecodeLabel::DecoderRow;
    handler.SetChannelInfo(labels.data(), 1, 0);
    handler.SetWaveData(&capture, nullptr, false, kRate, 0, 0);
    handler.LoadPlugin(plugin);
    handler.ApplyDefaultSettings();
  }
  // The converter's hand-over of records from..to of the clock pattern.
  void Block(int from, int to) {
    sync.WaitForWorkersTurn();
    while (!sync.permits.tryAcquire(LiveDecodeSync::kPermits, 100)) {
    }
    for (int i = from; i < to; ++i) capture.Add(quint64(i) * kPs, quint32(i & 1));
    handler.BuildLiveAttributes();
    sync.Publish(capture.RecordCount() > 0);
  }
  bool AllParked() {
    sync.WaitForWorkersTurn();
    if (!sync.permits.tryAcquire(LiveDecodeSync::kPermits, 10000)) return false;
    sync.permits.release(LiveDecodeSync::kPermits);
    return true;
  }
};

TEST(LaDecodeLive, TrimmingItemsAtOnePositionEmptiesListsAndAttributesTogether) {
  LiveRow row;
  ASSERT_TRUE(row.handler.StartLiveDecode(0, &row.sync));
  PluginCallbackTable* t = row.handler.LiveTable(0);
  t->listCreate(t->handle, 0, 8);
  t->listCreate(t->handle, 1, 4);
  for (int i = 0; i < 10; ++i) {
    const quint64 at = 5;
    const qint32 value = i;
    t->listAppend(t->handle, 0, &at);
    t->listAppend(t->handle, 1, &value);
  }
  const quint64 later = 8;
  const qint32 value = 99;
  t->listAppend(t->handle, 0, &later);
  t->listAppend(t->handle, 1, &value);
  row.handler.BuildLiveAttributes();
  ASSERT_EQ(row.handler.LiveLists().attributes.count(), 11);

  row.handler.TrimLiveResults(5 * kPs);
  LiveResultLists& lists = row.handler.LiveLists();
  EXPECT_EQ(lists.positions.count(), 1);
  EXPECT_EQ(lists.values.count(), 1);
  EXPECT_EQ(lists.attributes.count(), 1);
  EXPECT_EQ(t->listAt(t->handle, 0, 9), nullptr) << "dropped";
  ASSERT_NE(t->listAt(t->handle, 0, 10), nullptr) << "indexes stay absolute";
  EXPECT_EQ(*static_cast<const quint64*>(t->listAt(t->handle, 0, 10)), 8u);
  EXPECT_EQ(t->listCount2(t->handle, 0), 11);
  row.sync.Abort();
}

TEST(LaDecodeLive, TheReportShowsTheStoreAndLosesTrimmedRowsTogether) {
  LiveRow row;
  row.handler.SetLiveReportBlockSize(64);
  ASSERT_TRUE(row.handler.StartLiveDecode(0, &row.sync));
  LaDecodeReport report;
  row.handler.AttachLiveReport(&report);
  _PLUGINCFG& cfg = row.handler.config();
  const QByteArray header = "||000000FFFFFF0000FF00FFFF||Clock,Addr,Data\r\n";
  cfg.reportSink(cfg.liveHandle, -1, header.constData(), header.size());
  for (int i = 1; i <= 6; ++i) {
    const QByteArray line =
        "|@0123|@" + QByteArray::number(i * 10) + ",\"A" + QByteArray::number(i) + "\",\"x\"\r\n";
    ASSERT_TRUE(cfg.reportSink(cfg.liveHandle, i * 10, line.constData(), line.size()));
  }
  report.LoadLiveReport(row.handler.LiveStore(), kPs, 0);
  ASSERT_EQ(report.rowCount(), 6);
  ASSERT_EQ(report.columnCount(), 3);
  EXPECT_EQ(report.headerData(1, Qt::Horizontal).toString(), "Addr");
  EXPECT_EQ(report.data(report.index(2, 1)).toString(), "A3");
  EXPECT_EQ(report.data(report.index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(row.handler.LiveStore()->BlockCount(), 2) << "three 21-byte rows to a 64-byte block";

  // Trimming (the converter holds every permit) drops rows below sample 35.
  ASSERT_TRUE(row.sync.permits.tryAcquire(LiveDecodeSync::kPermits, 1000));
  row.handler.TrimLiveResults(35 * kPs);
  row.sync.permits.release(LiveDecodeSync::kPermits);
  ASSERT_EQ(report.rowCount(), 3);
  EXPECT_EQ(report.data(report.index(0, 1)).toString(), "A4");
  EXPECT_EQ(report.data(report.index(0, 0), LaDecodeReport::kFirstRowOffsetRole).toLongLong(), 3);
  EXPECT_EQ(row.handler.LiveStore()->BlockCount(), 1) << "the first block's rows are all gone";
  row.sync.Abort();
}

TEST(LaDecodeLive, ReadersPastTheDataWaitForTheNextBlockAndGiveUpOnAbort) {
  LiveRow row;
  ASSERT_TRUE(row.handler.StartLiveDecode(0, &row.sync));
  row.Block(0, 10);
  _PLUGINCFG& cfg = row.handler.config();
  std::atomic<qint64> answer{-2};
  row.sync.permits.acquire();  // as a DecodeProc worker
  std::thread reader([&] {
    uint8_t sample[16];
    answer = cfg.listPosition(cfg.liveHandle, 12, sample);
    row.sync.permits.release();
  });
  ASSERT_TRUE(row.AllParked()) << "the waiting reader gave its permit back";
  EXPECT_EQ(answer.load(), -2) << "still waiting";
  row.Block(10, 20);
  reader.join();
  EXPECT_EQ(answer.load(), 13) << "sample 12 changes at 13";

  row.sync.permits.acquire();
  std::thread late([&] {
    uint8_t sample[16];
    answer = cfg.listPosition(cfg.liveHandle, 50, sample);
    row.sync.permits.release();
  });
  ASSERT_TRUE(row.AllParked());
  row.sync.Abort();
  late.join();
  EXPECT_EQ(answer.load(), -1);
}

TEST(LaDecodeLive, ReportReaderAtIndexZeroWaitsAndGetsNullAfterAbort) {
  LiveRow row;
  ASSERT_TRUE(row.handler.StartLiveDecode(0, &row.sync));
  PluginCallbackTable* blocking = row.handler.LiveTable(1);
  blocking->listCreate(blocking->handle, 0, 8);
  std::atomic<bool> done{false};
  const void* element = reinterpret_cast<const void*>(1);
  // A DecodeProc waiting for samples holds its reader lock.
  row.sync.permits.acquire();
  std::thread decoder([&] {
    uint8_t sample[16];
    row.handler.config().listPosition(row.handler.config().liveHandle, 0, sample);
    row.sync.permits.release();
  });
  ASSERT_TRUE(row.AllParked());
  row.sync.permits.acquire();
  std::thread report([&] {
    element = blocking->listAt(blocking->handle, 0, 0);
    done = true;
    row.sync.permits.release();
  });
  ASSERT_TRUE(row.AllParked()) << "the report reader waits without its permit";
  EXPECT_FALSE(done.load());
  row.sync.Abort();
  report.join();
  decoder.join();
  EXPECT_EQ(element, nullptr);
}

// I2C traffic of a few hundred frames on SCL = channel 0, SDA = channel 1.
I2cTestBus Traffic() {
  I2cTestBus bus(5);
  std::mt19937 random(7);
  bus.Idle(40);
  for (int frame = 0; frame < 300; ++frame) {
    bus.Start();
    bus.Byte(uint8_t(0xA0 | (frame & 1)));
    const int bytes = 1 + int(random() % 4);
    for (int b = 0; b < bytes; ++b) bus.Byte(uint8_t(random()), b == bytes - 1 && (frame % 7) == 0);
    bus.Stop();
    bus.Idle(10 + int(random() % 30));
  }
  // A long idle tail: the live reader looks ahead, and the whole decode
  // has nothing left to close at the end.
  bus.Finish(2000000);
  return bus;
}

void AddRuns(SyntheticCapture& capture, const std::vector<I2cTestBus::Run>& runs, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) capture.Add(quint64(runs[i].at) * kPs, runs[i].levels);
}

QList<QByteArray> ReportRows(const QByteArray& text) {
  QList<QByteArray> rows = text.split('\n');
  if (!rows.isEmpty()) rows.removeFirst();  // the header
  for (QByteArray& row : rows) row = row.trimmed();
  while (!rows.isEmpty() && (rows.last().isEmpty() || rows.last().startsWith('\0'))) rows.removeLast();
  return rows;
}

class LaDecodeLiveI2c : public ::testing::TestWithParam<int> {};

TEST_P(LaDecodeLiveI2c, BlocksGiveTheItemsAndRowsOfTheWholeDecode) {
  ASSERT_TRUE(QFileInfo::exists(kI2c)) << kI2c.toStdString();
  const I2cTestBus bus = Traffic();
  const std::vector<I2cTestBus::Run>& runs = bus.Runs();

  // The whole capture decoded after the capture.
  SyntheticCapture whole;
  AddRuns(whole, runs, 0, runs.size());
  whole.Add(quint64(bus.End()) * kPs, runs.back().levels);
  std::vector<DecodeLabel> labels(1);
  labels[0].kind = DecodeLabel::DecoderRow;
  LaDecodeHandler reference;
  QObject::connect(&reference, &LaDecodeHandler::sig_resultReady, &reference,
                   &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
  reference.SetChannelInfo(labels.data(), 1, 0);
  reference.SetWaveData(&whole, nullptr, false, kRate, 0, 0);
  reference.LoadPlugin(kI2c);
  reference.ApplyDefaultSettings();
  ASSERT_TRUE(reference.StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reference.IsBusy(); }, 30000));
  const qint64 n = reference.ResultCount();
  ASSERT_GT(n, 1000);
  const QList<QByteArray> referenceRows = ReportRows(reference.ReportText());
  ASSERT_GT(referenceRows.size(), 250);

  // The same capture arriving in 1000 blocks to live decoders.
  const int decoders = GetParam();
  SyntheticCapture growing;
  LiveDecodeSync sync;
  std::vector<std::unique_ptr<LaDecodeHandler>> handlers;
  for (int k = 0; k < decoders; ++k) {
    auto handler = std::make_unique<LaDecodeHandler>();
    handler->SetChannelInfo(labels.data(), 1, 0);
    handler->SetWaveData(&growing, nullptr, false, kRate, 0, 0);
    handler->LoadPlugin(kI2c);
    handler->ApplyDefaultSettings();
    ASSERT_TRUE(handler->StartLiveDecode(k, &sync));
    handlers.push_back(std::move(handler));
  }
  std::vector<std::thread> workers;
  std::atomic<int> started{0};
  std::atomic<int> decodesEnded{0};
  for (auto& handler : handlers) {
    LaDecodeHandler* h = handler.get();
    workers.emplace_back([h, &started, &decodesEnded] {
      ++started;
      h->RunDecodeProc(false);
      ++decodesEnded;
    });
    workers.emplace_back([h, &started] {
      ++started;
      h->RunReportProc();
    });
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return started.load() == 2 * decoders; }, 10000));
  const size_t blocks = 1000;
  for (size_t b = 0; b < blocks; ++b) {
    sync.WaitForWorkersTurn();
    while (!sync.permits.tryAcquire(LiveDecodeSync::kPermits, 100)) {
    }
    AddRuns(growing, runs, runs.size() * b / blocks, runs.size() * (b + 1) / blocks);
    if (b + 1 == blocks) growing.Add(quint64(bus.End()) * kPs, runs.back().levels);
    for (auto& handler : handlers) handler->BuildLiveAttributes();
    sync.Publish(growing.RecordCount() > 0);
  }
  // Every worker parked at the end of the data: compare while they stay so
  // (the attributes of the last items come with the next block's hand-over).
  // Parked at the end of the data: every DecodeProc waits for samples and
  // every ReportProc for results that have not come, and no worker holds a
  // permit.
  sync.WaitForWorkersTurn();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    ASSERT_EQ(decodesEnded.load(), 0) << "no DecodeProc ends before the run";
    if (sync.permits.tryAcquire(LiveDecodeSync::kPermits, 100)) {
      bool waiting = true;
      // A decoder woken by the last block but not yet run still looks
      // parked: it must have read the last block too.
      for (auto& handler : handlers)
        waiting = waiting && handler->IsWaitingForSamples() && handler->IsReportWaiting() &&
                  handler->LiveBlockSeen() == sync.Generation();
      if (waiting) break;
      sync.permits.release(LiveDecodeSync::kPermits);
    }
    std::this_thread::yield();
  }
  for (auto& handler : handlers) handler->BuildLiveAttributes();
  for (auto& handler : handlers) {
    LiveResultLists& lists = handler->LiveLists();
    const qint64 live = handler->LiveItemCount();
    // The whole decode closes the last frame at the end of the capture; the
    // live one is still waiting for what follows it (a frame is at most 12
    // items here).
    EXPECT_GE(live, n - 12);
    ASSERT_LE(live, n);
    EXPECT_EQ(lists.attributes.count(), live);
    for (qint64 i = 0; i < live; ++i) {
      ASSERT_EQ(*lists.positions.at(i), reference.ResultPositions()[i]) << i;
      ASSERT_EQ(*lists.values.at(i), reference.ResultValues()[i]) << i;
      if (!(reference.ResultAttribute(i) & LaDecodeHandler::kIdleFlag)) {
        ASSERT_EQ(*lists.attributes.at(i), 0) << "converted items are not failed " << i;
      }
      ASSERT_EQ(*lists.attributes.at(i), *handlers[0]->LiveLists().attributes.at(i)) << i;
    }
    LiveReportStore* store = handler->LiveStore();
    ASSERT_NE(store, nullptr);
    const auto& rows = store->Rows();
    EXPECT_GE(int(rows.size()), referenceRows.size() - 3) << "at most the rows of the frames still open";
    for (size_t r = 0; r < rows.size() && int(r) < referenceRows.size(); ++r)
      ASSERT_EQ(QByteArray(rows[r].text, rows[r].length).trimmed(), referenceRows[int(r)]) << r;
  }
  sync.permits.release(LiveDecodeSync::kPermits);
  sync.Abort();
  for (std::thread& worker : workers) worker.join();
  for (auto& handler : handlers) EXPECT_FALSE(handler->IsBusy()) << "every worker ended";
}

INSTANTIATE_TEST_SUITE_P(Decoders, LaDecodeLiveI2c, ::testing::Values(1, 4, 16));

// A frame ended by a start condition whose address has not come in full
// makes the I2C report look ahead for that start, which live may never
// come: a stop of the run has to end that look-ahead too.
TEST(LaDecodeLive, AStoppedRunEndsTheI2cReportLookingForTheNextStart) {
  ASSERT_TRUE(QFileInfo::exists(kI2c)) << kI2c.toStdString();
  I2cTestBus bus(5);
  bus.Idle(40);
  bus.Start();
  bus.Byte(0xA0);
  bus.Byte(0x12);
  // A repeated start whose address never ends.
  bus.Start();
  bus.Bit(true);
  bus.Bit(false);
  bus.Finish(100);
  LiveRow row(kI2c);
  ASSERT_TRUE(row.handler.StartLiveDecode(0, &row.sync));
  std::atomic<int> ended{0};
  std::thread decode([&] {
    row.handler.RunDecodeProc(false);
    ++ended;
  });
  std::thread report([&] {
    row.handler.RunReportProc();
    ++ended;
  });
  row.sync.WaitForWorkersTurn();
  while (!row.sync.permits.tryAcquire(LiveDecodeSync::kPermits, 100)) {
  }
  AddRuns(row.capture, bus.Runs(), 0, bus.Runs().size());
  row.capture.Add(quint64(bus.End()) * kPs, bus.Runs().back().levels);
  row.handler.BuildLiveAttributes();
  row.sync.Publish(true);
  // Parked behind the idle item that closed the frame.
  const auto parked = [&] {
    LiveResultLists& lists = row.handler.LiveLists();
    QMutexLocker lock(&lists.lock);
    const qint64 n = lists.values.count();
    return n > 0 && (quint32(*lists.values.at(n - 1)) >> 28) == 0xF && row.handler.IsReportWaiting();
  };
  ASSERT_TRUE(QTest::qWaitFor(parked, 30000));
  row.sync.Abort();
  if (!QTest::qWaitFor([&] { return ended.load() == 2; }, 30000)) {
    ADD_FAILURE() << "a live worker kept running after the stop";
    std::_Exit(1);  // its thread cannot be joined
  }
  decode.join();
  report.join();
}

}  // namespace
