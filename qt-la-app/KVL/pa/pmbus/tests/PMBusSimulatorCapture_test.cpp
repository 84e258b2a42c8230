// The PMBus module on what the simulated analyzer sends for its firmware:
// every transfer carries a valid PEC and READ_VOUT decodes to its voltage.
#include "SimSMBusRecordCapture.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/pmbus/PMBusRowDetail.h"
#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/pmbus/cPMBusParam.h"

#include <gtest/gtest.h>

namespace {

using Cell = cPAPMBus_FWData::Cell;

TEST(PMBusSimulatorCapture, ReadVoutDecodesWithValidPec) {
  simanalyzer::SampleTruth truth;
  truth.settings.sampleRateHz = 50000000;
  truth.settings.sampleCount = 1u << 21;
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, 1);
  capture.bytes = simanalyzer::SimSMBusRecordCapture::make(truth, capture.RecordBytes());
  capture.Capture(4096);
  ASSERT_GT(capture.RowCount(), 20);
  int pecCells = 0;
  int voltages = 0;
  for (qint64 r = 0; r < capture.RowCount(); ++r) {
    EXPECT_NE(capture.Text(r, Cell::kErrorCell), QStringLiteral("PEC")) << "row " << r;
    if (!capture.Text(r, Cell::kPecCell).isEmpty()) ++pecCells;
    QString detail;
    PMBusRowDetail(&capture.rows, r, &detail);
    if (detail.contains(QStringLiteral("READ_VOUT(8B)")) &&
        detail.contains(QStringLiteral("Voltage(6.00 V)")))
      ++voltages;
  }
  EXPECT_GT(pecCells, 10);
  EXPECT_GT(voltages, 0);
}

}  // namespace
