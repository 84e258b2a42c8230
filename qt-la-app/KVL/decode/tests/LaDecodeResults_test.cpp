// Reading a decoder's results: display items by window, groups by index,
// text search and the export reader, over the test decoder's results.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "decode/LaDecodeHandler.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

const QString kFull = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestFull64.so");
constexpr qint64 kPs = 10000;  // 100 MHz

// A decoder row over a capture whose channel 0 changes at samples 0..19,
// decoded in one of the test decoder's modes.
struct DecodedRow {
  SyntheticCapture capture;
  std::vector<DecodeLabel> labels{DecodeLabel()};
  LaDecodeHandler handler;

  explicit DecodedRow(int mode) {
    SyntheticCapture::Clock(capture, 20, kPs);
    labels[0].kind = DecodeLabel::DecoderRow;
    QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler,
                     &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
    handler.SetChannelInfo(labels.data(), 1, 0);
    handler.SetWaveData(&capture, nullptr, false, 1000000000000 / kPs, 0, 0);
    handler.LoadPlugin(kFull);
    handler.ApplyDefaultSettings();
    handler.config().settings[0].first = mode;
  }
  bool Decode() {
    return handler.StartDecode() && QTest::qWaitFor([&] { return !handler.IsBusy(); }, 10000) &&
           handler.HasResults();
  }
};

TEST(LaDecodeResults, WindowStartingInsideALongItemIncludesIt) {
  DecodedRow row(4);  // 40 items at sample 10, one at sample 20
  ASSERT_TRUE(row.Decode());
  // From sample 15 to 30: the group at 10 reaches into the window.
  const std::vector<LA_DECODE_DATA>& items = row.handler.ItemsInWindow(15 * kPs, 30 * kPs);
  ASSERT_EQ(items.size(), 3u) << "31 + 9 items at sample 10, then sample 20";
  EXPECT_EQ(items[0].time, 10 * kPs);
  EXPECT_EQ(items[1].time, 10 * kPs);
  EXPECT_TRUE(items[0].text.startsWith("L31:0,1,"));
  EXPECT_TRUE(items[1].text.startsWith("L9:31,"));
  EXPECT_EQ(items[2].text, "V99");
  EXPECT_EQ(items[2].textColour, 0x0000FFu) << "the plug-in's colours";
  EXPECT_EQ(&row.handler.ItemsInWindow(15 * kPs, 30 * kPs), &items) << "the same window is kept";
  EXPECT_EQ(row.handler.ItemsInWindow(15 * kPs, 30 * kPs).size(), 3u);

  int first = -1, last = -1;
  ASSERT_TRUE(row.handler.IndexRangeInWindow(15 * kPs, 30 * kPs, &first, &last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 40);
  LA_DECODE_DATA item;
  ASSERT_TRUE(row.handler.ItemAtIndex(31, &item));
  EXPECT_EQ(item.time, 10) << "the sample position";
  EXPECT_TRUE(item.text.startsWith("L9:"));
  EXPECT_EQ(row.handler.ItemTime(40), 20 * kPs);
  EXPECT_EQ(row.handler.ItemTime(41), -1);
  EXPECT_EQ(row.handler.FirstResultTime(), 10 * kPs);

  row.handler.ReleaseResults();
  EXPECT_TRUE(row.handler.ItemsInWindow(15 * kPs, 30 * kPs).empty());
  EXPECT_FALSE(row.handler.IndexRangeInWindow(0, 1, &first, &last));
  EXPECT_EQ(row.handler.FirstResultTime(), 0);
}

TEST(LaDecodeResults, ReadNextResultEndsAtTheLastRecordAndDropsLongTexts) {
  DecodedRow row(6);  // texts of 63 and 64 characters at samples 1 and 2
  ASSERT_TRUE(row.Decode());
  ASSERT_TRUE(row.handler.ReadNextResult(nullptr));
  DecodeExportRecord record;
  ASSERT_TRUE(row.handler.ReadNextResult(&record));
  EXPECT_EQ(record.startTime, 1 * kPs);
  EXPECT_EQ(record.endTime, 2 * kPs);
  EXPECT_EQ(QByteArray(record.text), QByteArray(63, 'x'));
  ASSERT_TRUE(row.handler.ReadNextResult(&record));
  EXPECT_EQ(record.startTime, 2 * kPs);
  EXPECT_EQ(record.endTime, qint64(row.capture.TimeStampAt(row.capture.RecordCount() - 1)))
      << "the last item ends at the last record";
  EXPECT_EQ(QByteArray(record.text), QByteArray()) << "64 characters do not fit: exported empty";
  EXPECT_FALSE(row.handler.ReadNextResult(&record));
  ASSERT_TRUE(row.handler.ReadNextResult(nullptr));
  EXPECT_TRUE(row.handler.ReadNextResult(&record)) << "rewound";
}

TEST(LaDecodeResults, FindTextStepsFromMatchToMatchBothWays) {
  DecodedRow row(0);  // one item per change of channel 0: V0, V1, V0, ...
  ASSERT_TRUE(row.Decode());
  const qint64 n = row.handler.ResultCount();
  ASSERT_GT(n, 6);
  std::vector<int> forward;
  int index = 0;
  bool valid = false;
  qint64 time = 0;
  for (qint64 t; (t = row.handler.FindText(time, true, "V1", &index, &valid)) >= 0;) {
    ASSERT_TRUE(valid);
    ASSERT_TRUE(forward.empty() || index > forward.back()) << "never the same group again";
    EXPECT_EQ(row.handler.TextAtIndex(index), "V1");
    forward.push_back(index);
    time = t;
  }
  EXPECT_FALSE(valid);
  std::vector<int> expected;
  for (int i = 0; i < n; ++i)
    if (row.handler.TextAtIndex(i) == "V1" && row.handler.ItemTime(i) > 0) expected.push_back(i);
  EXPECT_EQ(forward, expected);

  std::vector<int> backward;
  valid = false;
  time = row.handler.ItemTime(int(n - 1)) + kPs;
  for (qint64 t; (t = row.handler.FindText(time, false, "V1", &index, &valid)) >= 0;) {
    ASSERT_TRUE(backward.empty() || index < backward.back());
    backward.push_back(index);
    time = t;
  }
  std::vector<int> all;
  for (int i = int(n) - 1; i >= 0; --i)
    if (row.handler.TextAtIndex(i) == "V1") all.push_back(i);
  EXPECT_EQ(backward, all);
  EXPECT_EQ(row.handler.FindText(0, true, "nothing", &index, &valid), -1);
  EXPECT_FALSE(valid);
}

TEST(LaDecodeResults, LabelTextAsksTheDecoderForTheShortForm) {
  DecodedRow row(4);
  ASSERT_TRUE(row.Decode());
  EXPECT_TRUE(row.handler.LabelTextAtIndex(0).startsWith("L31:"));
  EXPECT_EQ(row.handler.LabelTextAtIndex(41), QString());
  EXPECT_EQ(row.handler.TextAtIndex(-1), QString());
}

}  // namespace
