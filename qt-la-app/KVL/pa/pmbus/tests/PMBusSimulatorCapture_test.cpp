// The PMBus module on what the simulated analyzer sends for its firmware:
// every transfer carries a valid PEC and READ_VOUT decodes to its voltage.
#include "SimSMBusRecordCapture.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/pmbus/PMBusRowDetail.h"
#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/records/PADataModel.h"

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

namespace {

TEST(PMBusSimulatorCapture, TheReportModelShowsTheValueAsTheDataDetail) {
  simanalyzer::SampleTruth truth;
  truth.settings.sampleRateHz = 50000000;
  truth.settings.sampleCount = 1u << 20;
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, 1);
  capture.bytes = simanalyzer::SimSMBusRecordCapture::make(truth, capture.RecordBytes());
  capture.Capture(4096);
  PADataModel model(&capture.context, nullptr, &capture.rows, 0);
  model.SetColumns({"Timestamp", "Status", "Address(7b)", "RW", "Extended Command", "Command/Status Mask",
                    "Data", "ASCII", "PEC", "Error", "Information"},
                   {1, 10, 6, 10, 6, 2, 3, 2, 2, 2, 2});
  model.doUpdateUI();
  ASSERT_GT(model.rowCount(), 0);
  int shown = 0;
  for (int r = 0; r < model.rowCount(); ++r) {
    const QString detail = model.data(model.index(r, 6), PADataModel::kDetailRole).toString();
    if (detail.contains(QStringLiteral("Voltage(6.00 V)"))) ++shown;
  }
  EXPECT_GT(shown, 0);
  EXPECT_FALSE(
      model.data(model.index(0, 5), PADataModel::kDetailRole).toString().contains(QStringLiteral("[Raw")))
      << "text columns keep their own detail";
}

}  // namespace
