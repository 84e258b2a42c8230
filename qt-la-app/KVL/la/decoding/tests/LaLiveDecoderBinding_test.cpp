// Live I2C decoders driven by the live capture engine itself: the device
// stream goes through the engine's reader and converter into the page's
// store, the bindings hand each stored block to their handlers, and what
// the handlers decoded while the capture ran equals the decode of the whole
// capture afterwards.
#include "la/decoding/LaLiveDecoderBinding.h"

#include "I2cTestBus.h"
#include "decode/LaDecodeHandler.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/tests/LiveTestDoubles.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/decoding/WfmCaptureSource.h"
#include "la/decoding/tests/SimI2cArea.h"

#include <QFileInfo>
#include <QTest>

#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr quint64 kRate = 50000000;

QString I2cPlugin() { return SimI2cArea::PluginFolder() + "/ZqI2C64.so"; }

// Frames on SCL = channel 0, SDA = channel 1, as a 16-channel raw stream
// (one little-endian 16-bit word per sample).
std::vector<uchar> I2cStream() {
  I2cTestBus bus(5);
  std::mt19937 random(11);
  bus.Idle(40);
  for (int frame = 0; frame < 120; ++frame) {
    bus.Start();
    bus.Byte(uint8_t(0xA0 | (frame & 1)));
    const int bytes = 1 + int(random() % 4);
    for (int b = 0; b < bytes; ++b) bus.Byte(uint8_t(random()), b == bytes - 1 && (frame % 7) == 0);
    bus.Stop();
    bus.Idle(10 + int(random() % 30));
  }
  bus.Finish(2000);
  const auto& runs = bus.Runs();
  std::vector<uchar> stream(size_t(bus.End()) * 2);
  for (size_t r = 0; r < runs.size(); ++r) {
    const int64_t to = r + 1 < runs.size() ? runs[r + 1].at : bus.End();
    for (int64_t s = runs[r].at; s < to; ++s) stream[size_t(2 * s)] = runs[r].levels;
  }
  return stream;
}

QList<QByteArray> ReportRows(const QByteArray& text) {
  QList<QByteArray> rows = text.split('\n');
  if (!rows.isEmpty()) rows.removeFirst();  // the header
  for (QByteArray& row : rows) row = row.trimmed();
  while (!rows.isEmpty() && (rows.last().isEmpty() || rows.last().startsWith('\0'))) rows.removeLast();
  return rows;
}

class LaLiveDecoderBindingTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
    ASSERT_TRUE(QFileInfo::exists(I2cPlugin())) << "the build makes ZqI2C64.so with the tests";
    store.Create();
    labels[0].kind = DecodeLabel::DecoderRow;
  }

  void Prepare(LaDecodeHandler& handler) {
    handler.SetChannelInfo(labels, 1, 0);
    handler.SetWaveData(&source, nullptr, false, qint64(kRate), 0, 0);
    handler.LoadPlugin(I2cPlugin());
    handler.ApplyDefaultSettings();
  }

  WfmDataStore store;
  WfmCaptureSource source{&store};
  DecodeLabel labels[1];
};

TEST_P(LaLiveDecoderBindingTest, ALiveCaptureDecodesAsTheWholeCaptureDoes) {
  const int decoders = GetParam();
  std::vector<std::unique_ptr<LaDecodeHandler>> handlers;
  std::vector<std::unique_ptr<LaLiveDecoderBinding>> bindings;
  QList<LiveDecoder*> live;
  for (int k = 0; k < decoders; ++k) {
    handlers.push_back(std::make_unique<LaDecodeHandler>());
    Prepare(*handlers.back());
    bindings.push_back(std::make_unique<LaLiveDecoderBinding>(handlers.back().get(), nullptr));
    live.push_back(bindings.back().get());
  }

  LiveCaptureSource::Settings settings;
  settings.sampleRate = kRate;
  settings.channels = 16;
  QueuedLiveSource device(settings, 1u << 16);
  const std::vector<uchar> stream = I2cStream();
  // About a thousand blocks, each a whole number of samples.
  const size_t blockBytes = qMax<size_t>(1024, (stream.size() / 1000) & ~size_t(1));
  device.QueueStream(stream, blockBytes);
  const quint64 blocks = (stream.size() + blockBytes - 1) / blockBytes;
  RecordingLiveView view;
  view.store = &store;

  LiveModeThreadHelper run;
  std::atomic<int> finished{0};
  QObject::connect(&run, &LiveModeThreadHelper::sig_ThFwCvtFinished, [&] { ++finished; });
  ASSERT_TRUE(run.Start(&store, &view, &device, live));
  // Every decoder has followed the stream to its end before the drain: each
  // block was handed over, and with the engine's gate held every
  // DecodeProc waits for samples and every ReportProc for results, twice
  // in a row with the same items.
  qint64 itemsBefore = -1;
  const auto caughtUp = [&] {
    for (auto& b : bindings)
      if (b->BlocksSeen() != blocks) return false;
    if (!run.Permits().tryAcquire(LiveModeThreadHelper::kPermits, 100)) return false;
    bool waiting = true;
    qint64 items = 0;
    for (auto& h : handlers) {
      waiting = waiting && h->IsWaitingForSamples() && h->IsReportWaiting();
      items += h->LiveItemCount();
    }
    run.Permits().release(LiveModeThreadHelper::kPermits);
    const bool stable = waiting && items == itemsBefore;
    itemsBefore = waiting ? items : -1;
    return stable;
  };
  ASSERT_TRUE(QTest::qWaitFor(caughtUp, 60000));
  run.Stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load() > 0 && !run.IsRunning(); }, 30000));
  run.JoinTasks();
  for (auto& h : handlers) EXPECT_FALSE(h->IsBusy()) << "the engine's stop ends both workers";

  // The whole capture decoded afterwards.
  LaDecodeHandler reference;
  QObject::connect(&reference, &LaDecodeHandler::sig_resultReady, &reference,
                   &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
  Prepare(reference);
  ASSERT_TRUE(reference.StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reference.IsBusy(); }, 30000));
  const qint64 n = reference.ResultCount();
  ASSERT_GT(n, 400);
  const QList<QByteArray> referenceRows = ReportRows(reference.ReportText());
  ASSERT_GT(referenceRows.size(), 100);

  for (auto& handler : handlers) {
    handler->BuildLiveAttributes();
    LiveResultLists& lists = handler->LiveLists();
    qint64 items = handler->LiveItemCount();
    // The stop closes the frame still open with an item past the capture's
    // end; the whole decode closes it at the end instead.
    const quint64 capturedSamples = quint64(stream.size() / 2);
    while (items > 0 && *lists.positions.at(items - 1) > capturedSamples) --items;
    // A frame still open when the run stopped is not in the live lists.
    EXPECT_GE(items, n - 12);
    ASSERT_LE(items, n);
    for (qint64 i = 0; i < items; ++i) {
      ASSERT_EQ(*lists.positions.at(i), reference.ResultPositions()[i]) << i;
      ASSERT_EQ(*lists.values.at(i), reference.ResultValues()[i]) << i;
    }
    const auto& rows = handler->LiveStore()->Rows();
    EXPECT_GE(int(rows.size()), referenceRows.size() - 3);
    // The last row may be the frame the stop closed.
    for (size_t r = 0; r + 1 < rows.size() && int(r) < referenceRows.size(); ++r)
      ASSERT_EQ(QByteArray(rows[r].text, rows[r].length).trimmed(), referenceRows[int(r)]) << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, LaLiveDecoderBindingTest, ::testing::Values(1, 4, 16));

TEST(LaWaveformDecoderLive, AnI2cRowOffersItsBindingToLiveRuns) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  LaWaveformDecoder none;
  EXPECT_EQ(none.LiveDecoderBinding(), nullptr) << "no plug-in, no live decode";
  LaWaveformDecoder row;
  ASSERT_TRUE(row.LoadPlugin(I2cPlugin()));
  LiveDecoder* binding = row.LiveDecoderBinding();
  EXPECT_NE(binding, nullptr);
  EXPECT_EQ(row.LiveDecoderBinding(), binding) << "one binding per row";
}

// A run that never starts its tasks still lets the binding go.
TEST(LaLiveDecoderBindingAlone, EndsItsWatcherWhenDroppedWithoutARun) {
  LaDecodeHandler handler;
  QSemaphore permits(1000);
  QWaitCondition newData;
  QMutex mutex;
  std::atomic<int> stop{0};
  {
    LaLiveDecoderBinding binding(&handler, nullptr);
    // No plug-in: the handler refuses and the workers return at once.
    EXPECT_FALSE(binding.StartLiveDecode(0, &permits, &newData, &mutex, &stop));
    EXPECT_FALSE(binding.RunDecodeProc(false));
    EXPECT_FALSE(binding.RunReportProc());
  }
}

}  // namespace
