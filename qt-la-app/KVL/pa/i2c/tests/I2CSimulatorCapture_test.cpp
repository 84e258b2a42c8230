// The I2C and HID over I2C modules on what the simulated analyzer sends
// for their firmware: the rows are the transfers of the bus script it plays.
#include "CaptureEngine.h"
#include "SimI2CRecordCapture.h"
#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <gtest/gtest.h>

namespace {

using Cell = cPAI2C_FWData::Cell;

simanalyzer::SampleTruth Script() {
  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = 50000000;
  settings.sampleCount = 1u << 19;
  return simanalyzer::CaptureEngine::capture(settings, 1);
}

TEST(I2CSimulatorCapture, RowsAreTheScriptsTransfers) {
  const simanalyzer::SampleTruth truth = Script();
  ASSERT_GT(truth.i2cTransfers.size(), 3u);
  I2CTestCapture capture(600);
  capture.bytes = simanalyzer::SimI2CRecordCapture::make(truth, capture.RecordBytes());
  capture.Capture(32768);
  ASSERT_EQ(capture.RowCount(), qint64(truth.i2cTransfers.size()) + 1);
  EXPECT_EQ(capture.Text(0, Cell::kInfoCell), QStringLiteral("* = NACK"));
  for (size_t i = 0; i < truth.i2cTransfers.size(); ++i) {
    const auto& t = truth.i2cTransfers[i];
    const qint64 r = qint64(i) + 1;
    EXPECT_EQ(capture.Text(r, Cell::kAddressCell),
              QStringLiteral("%1").arg(t.bytes[0] >> 1, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(capture.Row(r).timeStamp, t.start * 20000) << "20 ns a sample at 50 MHz";
    const QByteArray data = capture.Row(r).cells[Cell::kDataCell].toByteArray();
    ASSERT_EQ(data.size(), 1 + 2 * int(t.bytes.size() - 1));
    for (size_t b = 1; b < t.bytes.size(); ++b) EXPECT_EQ(quint8(data[int(b)]), t.bytes[b]);
  }
  QList<PTC_STAT*>* items = capture.context.GetStatItems(0);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 4);
  EXPECT_STREQ(items->at(1)->name, "Address: 50");
  EXPECT_EQ(items->at(1)->value1, int(truth.i2cTransfers.size()));
  EXPECT_EQ(items->at(1)->value2, int(truth.i2cBytes.size()));
}

TEST(I2CSimulatorCapture, HIDOverI2CReadsTheSameRecords) {
  const simanalyzer::SampleTruth truth = Script();
  I2CTestCapture capture(660);
  capture.bytes = simanalyzer::SimI2CRecordCapture::make(truth, capture.RecordBytes());
  capture.Capture(32768);
  EXPECT_GT(capture.RowCount(), 0);
  QList<PTC_STAT*>* items = capture.context.GetStatItems(0);
  ASSERT_EQ(items->size(), 4);
  EXPECT_STREQ(items->at(1)->name, "7 bit Address: 50");
  EXPECT_EQ(items->at(1)->value1, int(truth.i2cTransfers.size()));
}

}  // namespace
