#include "pa/smbus/cSMBusParam.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/records/PAColumnTable.h"
#include "pa/smbus/cSMBusSetDlg.h"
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

#include <gtest/gtest.h>

namespace {

std::vector<quint8> Defaults() {
  cSMBusParam param;
  return std::vector<quint8>(param.Record(), param.Record() + cSMBusParam::kRecordBytes);
}

TEST(SMBusSettings, DefaultsAndRecordSizes) {
  cSMBusParam param;
  const quint8* r = param.Record();
  EXPECT_EQ(param.Int(0), 448);
  EXPECT_EQ(param.GetSampleRate(), 50000000u);
  EXPECT_EQ(param.Int(cSMBusParam::kFixedFiveAt), 5);
  EXPECT_EQ(param.Sda(), 1);
  EXPECT_EQ(param.Int(cSMBusParam::kSamplePeriodAt), 20);
  EXPECT_EQ(qFromLittleEndian<quint16>(r + cProtocolParam::kThresholdAt), 1600);
  EXPECT_EQ(qFromLittleEndian<quint64>(r + cProtocolParam::kChannelMaskAt), ~quint64(0));

  std::vector<quint8> record = Defaults();
  param.SetInt(cSMBusParam::kPecAt, 0);
  record[cSMBusParam::kPecAt] = 1;
  EXPECT_TRUE(param.SetParam(record.data())) << "a tagged record with header 408 and 40 SMBus bytes";
  EXPECT_TRUE(param.Pec());
  for (int size : {449, 0, -1}) {
    std::vector<quint8> bad = Defaults();
    qToLittleEndian<qint32>(size, bad.data());
    bad.resize(std::max(size, 4) + 8);
    EXPECT_FALSE(param.SetParam(bad.data())) << size;
  }
  std::vector<quint8> wrongHeader = Defaults();
  qToLittleEndian<quint16>(300, wrongHeader.data() + cProtocolParam::kHeaderLengthAt);
  EXPECT_FALSE(param.SetParam(wrongHeader.data())) << "more than 40 bytes behind the header";
  EXPECT_TRUE(param.Pec()) << "a refused record leaves the settings";
  EXPECT_TRUE(param.SetParam(nullptr));
  EXPECT_FALSE(param.Pec()) << "null loads the defaults";
}

TEST(SMBusSettings, LoadedFieldsAreRepaired) {
  const struct {
    int at;
    qint32 value;
    qint32 repaired;
  } kCases[] = {
      {cSMBusParam::kSclAt, -1, 0},
      {cSMBusParam::kSdaAt, 200, 1},
      {cSMBusParam::kAddressModeAt, 5, 0},
      {cSMBusParam::kPecAt, 7, 1},
      {cSMBusParam::kTimeoutNsAt, -9, 0},
      {cSMBusParam::kFixedFiveAt, 9, 5},
      {cSMBusParam::kSamplePeriodAt, 3, 20},
      {296, 0, 1},
      {320, 5, 10000},
  };
  for (const auto& c : kCases) {
    cSMBusParam param;
    std::vector<quint8> record = Defaults();
    qToLittleEndian<qint32>(c.value, record.data() + c.at);
    ASSERT_TRUE(param.SetParam(record.data()));
    EXPECT_EQ(param.Int(c.at), c.repaired) << "offset " << c.at;
  }
}

TEST(SMBusSettings, TriggerAndLaRecords) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto* param = static_cast<cSMBusParam*>(capture.context.param);
  param->SetInt(cSMBusParam::kPecAt, 1);
  param->SetInt(cSMBusParam::kAddressModeAt, 1);
  quint32 request = kTrigRequestCapture;
  void* io = &request;
  const int n = capture.context.BuildTrigger(&io);
  ASSERT_NE(io, &request);
  EXPECT_LT(n, 0);
  EXPECT_LE(-n, cSMBusParam::kProgramBytes);
  delete[] static_cast<char*>(io);

  std::vector<quint8> out(392);
  QString bus;
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 392, &bus, nullptr), 1);
  EXPECT_EQ(bus, QStringLiteral("SMBus"));
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 1), 0x1000u);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 5), 0x101BA5u);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 9), 0x643DCu);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 130), 0x1004);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 136), 1);
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 391, &bus, nullptr), 0);
  char labels[2] = {9, 9};
  EXPECT_TRUE(capture.context.MakeLALabels(labels, 2));
  EXPECT_EQ(labels[0], 0);
}

TEST(SMBusSettings, AddressingModeSelectsTheColumns) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  std::vector<quint8> record = Defaults();
  qToLittleEndian<qint32>(1, record.data() + cSMBusParam::kAddressModeAt);
  ASSERT_TRUE(capture.context.SetParam(record.data()));
  EXPECT_STREQ(capture.context.columns->Descriptor(2).title, "Address(8b)");
  EXPECT_EQ(capture.context.columns->count(), 11);
  qToLittleEndian<qint32>(0, record.data() + cSMBusParam::kAddressModeAt);
  ASSERT_TRUE(capture.context.SetParam(record.data()));
  EXPECT_STREQ(capture.context.columns->Descriptor(2).title, "Address(7b)");
}

struct SMBusPage : testing::Test {
  SMBusPage() : dialog(&param) {}
  cSMBusParam param;
  cSMBusSetDlg dialog;
};

TEST_F(SMBusPage, OkWritesChannelsMasksAndOptions) {
  dialog.channelWidget->RowSpinBox(1)->setMaximum(127);
  dialog.channelWidget->SetChannel(0, 3);
  dialog.channelWidget->SetChannel(1, 5);
  QTest::mouseClick(dialog.m_CK_PEC, Qt::LeftButton, {}, QPoint(8, dialog.m_CK_PEC->height() / 2));
  dialog.m_CB_AddrMode->setCurrentIndex(1);
  dialog.SettingOK();
  EXPECT_EQ(param.Scl(), 3);
  EXPECT_EQ(param.Sda(), 5);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), 0x28u);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cSMBusParam::kChannelMask2At), 0u);
  EXPECT_TRUE(param.Pec());
  EXPECT_EQ(param.AddressMode(), 1);
  EXPECT_EQ(param.Int(cSMBusParam::kSamplePeriodAt), 20);

  dialog.channelWidget->SetChannel(1, 100);
  dialog.SettingOK();
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), quint64(1) << 3);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cSMBusParam::kChannelMask2At), quint64(1) << 36)
      << "channels 64-127 go into the second word";
}

TEST_F(SMBusPage, TheFormAndItsDefaults) {
  EXPECT_EQ(dialog.objectName(), QStringLiteral("cSMBusSetDlg"));
  ASSERT_EQ(dialog.m_CB_AddrMode->count(), 2);
  EXPECT_EQ(dialog.m_CB_AddrMode->itemText(1), QStringLiteral("8-bit addressing (Include R/W in Address)"));
  dialog.channelWidget->SelectExtPort(true);
  dialog.m_CK_PEC->setChecked(true);
  dialog.SettingDefault();
  EXPECT_FALSE(dialog.channelWidget->IsExtPortSelected());
  EXPECT_FALSE(dialog.m_CK_PEC->isChecked());
  EXPECT_EQ(dialog.thresholdWidget->GetThreshold(), 1600);
}

TEST(SMBusSettingsPage, AnExtendedPortOpensOnChannelsZeroAndOne) {
  cSMBusParam param;
  param.Record()[cSMBusParam::kExtPortAt] = 1;
  param.SetInt(cSMBusParam::kSclAt, 14);
  param.SetInt(cSMBusParam::kSdaAt, 15);
  cSMBusSetDlg dialog(&param);
  EXPECT_EQ(dialog.channelWidget->GetChannel(0), 0);
  EXPECT_EQ(dialog.channelWidget->GetChannel(1), 1);
  EXPECT_FALSE(dialog.thresholdWidget->isEnabled());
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

TEST_F(SMBusPage, ClockStretchingWritesTheRecordAtOnce) {
  EXPECT_FALSE(dialog.bnClkStretching->isEnabled());
  AnswerStretchingDialog(true, QStringLiteral("1000"));
  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_TRUE(dialog.bnClkStretching->isEnabled());
  EXPECT_EQ(param.Record()[cSMBusParam::kTimeoutCheckAt], 1);
  EXPECT_EQ(param.Int(cSMBusParam::kTimeoutNsAt), 1000);

  AnswerStretchingDialog(false, QStringLiteral("5"));
  QTest::mouseClick(dialog.bnClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Int(cSMBusParam::kTimeoutNsAt), 1000) << "a cancelled dialog keeps the old values";

  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Record()[cSMBusParam::kTimeoutCheckAt], 0) << "unchecking clears the checks without OK";
}

}  // namespace
