// The SMBus module on what the simulated analyzer sends for its firmware:
// every transfer carries a valid PEC, the battery and SPD values decode.
#include "SimSMBusRecordCapture.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/smbus/cPASMBus_FWData.h"
#include "pa/smbus/cSMBusParam.h"

#include <gtest/gtest.h>

namespace {

using Cell = cPASMBus_FWData::Cell;

TEST(SMBusSimulatorCapture, RowsDecodeWithValidPec) {
  simanalyzer::SampleTruth truth;
  truth.settings.sampleRateHz = 50000000;
  truth.settings.sampleCount = 1u << 21;
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  static_cast<cSMBusParam*>(capture.context.param)->SetInt(cSMBusParam::kPecAt, 1);
  capture.bytes = simanalyzer::SimSMBusRecordCapture::make(truth, capture.RecordBytes());
  capture.Capture(4096);
  ASSERT_GT(capture.RowCount(), 20);
  QStringList infos;
  int pecCells = 0;
  for (qint64 r = 0; r < capture.RowCount(); ++r) {
    EXPECT_NE(capture.Text(r, Cell::kErrorCell), QStringLiteral("PEC")) << "row " << r;
    if (!capture.Text(r, Cell::kPecCell).isEmpty()) ++pecCells;
    infos << capture.Text(r, Cell::kInfoCell);
  }
  EXPECT_GT(pecCells, 10);
  for (const char* text : {"12000 mV", "-10 mA", "11/3/2017 D/M/Y", "Telvo", "DDR3 SDRAM",
                           "Divisor: 8 Timebase: 0.125 ns", "Coarse tCKmin: 1.250 ns"})
    EXPECT_TRUE(infos.contains(QString::fromLatin1(text))) << text;
}

}  // namespace
