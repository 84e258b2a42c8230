#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/pmbus/PMBusFilterWidget.h"
#include "pa/pmbus/PMBusModule.h"
#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/pmbus/cPMBusFilter.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/pmbus/cPMBusSetDlg.h"
#include "pa/records/PAColumnTable.h"
#include "pa/widgets/cChannelWidget.h"
#include "trigger/i2c/cSetClkStretchingDlg.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using Cell = cPAPMBus_FWData::Cell;

TEST(PMBusSettings, DefaultsRecordAndDecoders) {
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  auto* param = static_cast<cPMBusParam*>(capture.context.param);
  const quint8* r = param->Record();
  EXPECT_EQ(qFromLittleEndian<qint32>(r), 448);
  EXPECT_EQ(param->Int(cProtocolParam::kProtocolIdAt), 710);
  EXPECT_EQ(r[cPMBusParam::kExtPortAt], 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(r + cPMBusParam::kExtPortMaskAt), 0xC000);
  EXPECT_EQ(param->Scl(), 14);
  EXPECT_EQ(param->Sda(), 15);
  EXPECT_EQ(qFromLittleEndian<quint16>(r + cProtocolParam::kThresholdAt), 1600);
  EXPECT_EQ(param->Int(cPMBusParam::kFixedFiveAt), 5);
  EXPECT_FALSE(param->Pec());
  EXPECT_EQ(capture.context.columns->count(), 11);
  EXPECT_STREQ(capture.context.columns->Descriptor(5).title, "Command/Status Mask");

  std::vector<quint8> out(392);
  QString bus;
  param->SetInt(cPMBusParam::kPecAt, 1);
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 392, &bus, nullptr), 1);
  EXPECT_EQ(bus, QStringLiteral("PMBus"));
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 5), 0x13210u);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 9), 0xBAC65u);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 130), 3);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 134), 9);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 136), 10);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 390), 2);
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 391, &bus, nullptr), 0);
  ASSERT_TRUE(PMBus_SetParam(&capture.context, nullptr));
  EXPECT_FALSE(param->Pec()) << "a null record restores the defaults";
}

TEST(PMBusSettings, ProgramOptionWord) {
  cPMBusParam param;
  quint8* r = param.Record();
  param.SetInt(cPMBusParam::kTimeoutNsAt, 1000);
  EXPECT_EQ(param.ProgramOptionWord(), 1000u << 8) << "period 0 counts as 1 until the page is accepted";
  param.SetInt(cPMBusParam::kSamplePeriodAt, 20);
  r[cPMBusParam::kViolationCheckAt] = 1;
  EXPECT_EQ(param.ProgramOptionWord(), (50u << 8) | 0x88u);
  r[cPMBusParam::kViolationCheckAt] = 0;
  r[cPMBusParam::kTimeoutCheckAt] = 1;
  r[cPMBusParam::kStretchDetectAt] = 1;
  EXPECT_EQ(param.ProgramOptionWord(), (50u << 8) | 0xF0u);
  quint8 program[cPMBusParam::kProgramBytes] = {};
  EXPECT_GT(param.BuildProgram(program), 0);
}

struct FilterCase {
  const char* name;
  std::vector<std::pair<int, int>> bytes;  // filter byte offsets set to values (int32 fields)
  // Rows: address cell, rw, command, pec, error; expected shown.
  std::vector<std::tuple<quint32, int, const char*, const char*, const char*, bool>> rows;
};

const FilterCase kFilterCases[] = {
    {"AddressHidesItsRows",
     {{cPMBusFilter::kAddressAt, 0x40}, {cPMBusFilter::kAddressSetAt, 1}},
     {{0x40, 3, "", "", "", false}, {0x41, 3, "", "", "", true}}},
    {"NotAddressHidesTheOthers",
     {{cPMBusFilter::kAddressAt, 0x40}, {cPMBusFilter::kAddressSetAt, 1}, {cPMBusFilter::kAddressNotAt, 1}},
     {{0x40, 3, "", "", "", true}, {0x41, 3, "", "", "", false}}},
    {"CommandFromItsText",
     {{cPMBusFilter::kCommandAt, 0x8B}, {cPMBusFilter::kCommandSetAt, 1}},
     {{0x40, 3, "READ_VOUT (8B)", "", "", false}, {0x40, 3, "VOUT_MODE (20)", "", "", true}}},
    {"ValidPecHidesOnlyGoodPecRows",
     {{cPMBusFilter::kHideValidPecAt, 1}},
     {{0x40, 2, "", "B4", "", false}, {0x40, 2, "", "B5", "PEC", true}, {0x40, 3, "", "", "", true}}},
    {"InvalidPecHidesOnlyBadPecRows",
     {{cPMBusFilter::kHideInvalidPecAt, 1}},
     {{0x40, 2, "", "B4", "", true}, {0x40, 2, "", "B5", "PEC", false}, {0x40, 3, "", "", "", true}}},
    {"AckedAndNacked",
     {{cPMBusFilter::kHideNackedAt, 1}},
     {{0x40, 3, "", "", "", true}, {0x40 | (1u << 24), 3, "", "", "", false}}},
    {"WriteAndRead",
     {{cPMBusFilter::kHideWritesAt, 3}, {cPMBusFilter::kHideReadsAt, 2}},
     {{0x40, 3, "", "", "", false}, {0x40, 2, "", "", "", false}}},
    {"UnsetDirectionMatchesNothing", {{cPMBusFilter::kHideAckedAt, 0}}, {{0x40, 0, "", "", "", true}}},
};

class PMBusFilterRows : public testing::TestWithParam<FilterCase> {};

TEST_P(PMBusFilterRows, HideTheNamedRows) {
  const FilterCase& c = GetParam();
  cPMBusFilter filter(nullptr);
  filter.SetInt(cPMBusFilter::kOnAt, 1);
  for (const auto& [at, value] : c.bytes) {
    if (at >= cPMBusFilter::kCommandSetAt || at == cPMBusFilter::kAddressSetAt)
      filter.Record()[at] = quint8(value);
    else
      filter.SetInt(at, value);
  }
  for (const auto& [address, rw, command, pec, error, shown] : c.rows) {
    PAReportRecord row;
    row.cells[Cell::kAddressCell] = address;
    if (rw) row.cells[Cell::kRwCell] = rw;
    if (*command) row.cells[Cell::kCommandCell] = QString::fromLatin1(command);
    if (*pec) row.cells[Cell::kPecCell] = QString::fromLatin1(pec);
    if (*error) row.cells[Cell::kErrorCell] = QString::fromLatin1(error);
    EXPECT_EQ(filter.IsShown(row), shown) << address << " " << rw << " " << command << " " << pec;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PMBusFilterRows, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PMBusFilter, RecordsOfAnotherSizeAreRefused) {
  cPMBusFilter filter(nullptr);
  quint8 record[80] = {};
  qToLittleEndian<qint32>(80, record);
  EXPECT_FALSE(filter.SetFilterData(record));
  qToLittleEndian<qint32>(76, record);
  record[cPMBusFilter::kHideNackedAt] = 7;
  EXPECT_TRUE(filter.SetFilterData(record));
  EXPECT_EQ(filter.Record()[cPMBusFilter::kHideNackedAt], 1);
  EXPECT_TRUE(filter.SetFilterData(nullptr));
  EXPECT_EQ(filter.Int(cPMBusFilter::kOnAt), 0);
}

TEST(PMBusFilterPanel, TypedValuesRoundTripAndEmptyApplyKeepsTheState) {
  cPMBusFilter filter(nullptr);
  PMBusFilterWidget panel(&filter);
  panel.FilterApply();
  EXPECT_EQ(filter.Int(cPMBusFilter::kOnAt), 0) << "nothing chosen leaves the filter off";
  QTest::keyClicks(panel.m_edAddrValue, QStringLiteral("5a"));
  QTest::keyClicks(panel.m_edCmdValue, QStringLiteral("8b"));
  QTest::mouseClick(panel.m_CK_Write, Qt::LeftButton, {}, QPoint(8, panel.m_CK_Write->height() / 2));
  QTest::mouseClick(panel.m_CK_INVAILDPEC, Qt::LeftButton, {},
                    QPoint(8, panel.m_CK_INVAILDPEC->height() / 2));
  panel.FilterApply();
  EXPECT_EQ(filter.Int(cPMBusFilter::kAddressAt), 0x5A);
  EXPECT_EQ(filter.Int(cPMBusFilter::kCommandAt), 0x8B);
  EXPECT_EQ(filter.Int(cPMBusFilter::kHideWritesAt), 3);
  EXPECT_EQ(filter.Record()[cPMBusFilter::kHideInvalidPecAt], 1);
  EXPECT_NE(filter.Int(cPMBusFilter::kOnAt), 0);

  panel.FilterClear();
  EXPECT_EQ(filter.Int(cPMBusFilter::kOnAt), 0);
  EXPECT_TRUE(panel.m_edAddrValue->text().isEmpty());
  filter.SetInt(cPMBusFilter::kOnAt, 1);
  panel.FilterUpdate2UI();
  EXPECT_EQ(panel.m_edAddrValue->text(), QStringLiteral("5A"));
  EXPECT_EQ(panel.m_edCmdValue->text(), QStringLiteral("8B"));
  EXPECT_TRUE(panel.m_CK_Write->isChecked());
  EXPECT_FALSE(panel.m_CK_Read->isChecked());
  panel.FilterApply();
  EXPECT_NE(filter.Int(cPMBusFilter::kOnAt), 0) << "applying again keeps it on";
}

struct PMBusPage : testing::Test {
  PMBusPage() : dialog(&param) {}
  cPMBusParam param;
  cPMBusSetDlg dialog;
};

TEST_F(PMBusPage, OpensOnTheDefaults) {
  EXPECT_EQ(dialog.objectName(), QStringLiteral("cPMBusSetDlg"));
  EXPECT_EQ(dialog.channelWidget->GetChannel(0), 0);
  EXPECT_EQ(dialog.channelWidget->GetChannel(1), 1);
  EXPECT_EQ(dialog.m_CB_AddrMode->currentText(), QStringLiteral("7-bit addressing"));
  EXPECT_EQ(dialog.m_CK_PEC->text(), QStringLiteral("PMBus PEC"));
  EXPECT_FALSE(dialog.m_CK_PEC->isChecked());
  EXPECT_EQ(dialog.thresholdWidget->GetThreshold(), 1600);
  EXPECT_FALSE(dialog.thresholdWidget->isEnabled());
  EXPECT_FALSE(dialog.ckClkStretching->isChecked());
  EXPECT_FALSE(dialog.bnClkStretching->isEnabled());
}

TEST_F(PMBusPage, OkWritesChannelsMasksAndOptions) {
  dialog.channelWidget->SelectExtPort(false);
  dialog.channelWidget->RowSpinBox(1)->setMaximum(127);
  dialog.channelWidget->SetChannel(0, 3);
  dialog.channelWidget->SetChannel(1, 5);
  QTest::mouseClick(dialog.m_CK_PEC, Qt::LeftButton, {}, QPoint(8, dialog.m_CK_PEC->height() / 2));
  dialog.m_CB_AddrMode->setCurrentIndex(1);
  dialog.SettingOK();
  EXPECT_EQ(param.Record()[cPMBusParam::kExtPortAt], 0);
  EXPECT_EQ(param.Scl(), 3);
  EXPECT_EQ(param.Sda(), 5);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), 0x28u);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cPMBusParam::kChannelMask2At), 0u);
  EXPECT_TRUE(param.Pec());
  EXPECT_EQ(param.AddressMode(), 1);
  EXPECT_EQ(param.Int(cPMBusParam::kSamplePeriodAt), 20);

  dialog.channelWidget->SetChannel(1, 100);
  dialog.SettingOK();
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), quint64(1) << 3);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cPMBusParam::kChannelMask2At), quint64(1) << 36)
      << "channels 64-127 go into the second word";

  dialog.SettingDefault();
  EXPECT_TRUE(dialog.channelWidget->IsExtPortSelected());
  EXPECT_FALSE(dialog.m_CK_PEC->isChecked());
  EXPECT_TRUE(dialog.thresholdWidget->isEnabled());
}

// Answers the clock-stretching dialog once it is up.
void AnswerStretchingDialog(bool accept, const QString& ns) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<cSetClkStretchingDlg*>(QApplication::activeModalWidget());
    if (!dialog) {
      AnswerStretchingDialog(accept, ns);
      return;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clock Stretching Settings"));
    if (!dialog->ckTrigTimeout->isChecked()) QTest::mouseClick(dialog->ckTrigTimeout, Qt::LeftButton);
    dialog->leTimeout->setText(ns);
    QTest::mouseClick(accept ? dialog->bnOK : dialog->bnCancel, Qt::LeftButton);
  });
}

TEST_F(PMBusPage, ClockStretchingWritesTheRecordAtOnce) {
  AnswerStretchingDialog(true, QStringLiteral("1000"));
  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_TRUE(dialog.bnClkStretching->isEnabled());
  EXPECT_EQ(param.Record()[cPMBusParam::kTimeoutCheckAt], 1);
  EXPECT_EQ(param.Int(cPMBusParam::kTimeoutNsAt), 1000);

  AnswerStretchingDialog(false, QStringLiteral("5"));
  QTest::mouseClick(dialog.bnClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Int(cPMBusParam::kTimeoutNsAt), 1000) << "a cancelled dialog keeps the old values";

  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Record()[cPMBusParam::kTimeoutCheckAt], 0) << "unticking clears the checks";
  EXPECT_EQ(param.Int(cPMBusParam::kTimeoutNsAt), 1000) << "and keeps the timeout";
}

}  // namespace
