#include "pa/i2c/cI2CParam.h"
#include "pa/i2c/I2CModule.h"
#include "pa/i2c/cI2CSetDlg.h"
#include "pa/i2c/tests/I2CTestCapture.h"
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
  cI2CParam param;
  return std::vector<quint8>(param.Record(), param.Record() + cI2CParam::kRecordBytes);
}

qint32 IntAt(const quint8* r, int at) { return qFromLittleEndian<qint32>(r + at); }

TEST(I2CSettings, DefaultsAndSizes) {
  cI2CParam param;
  const quint8* r = param.Record();
  EXPECT_EQ(IntAt(r, 0), 464);
  EXPECT_EQ(r[cProtocolParam::kColumnSetAt], 32);
  EXPECT_EQ(param.GetSampleRate(), 50000000u);
  EXPECT_EQ(IntAt(r, cI2CParam::kRateIndexAt), 2);
  EXPECT_EQ(IntAt(r, cI2CParam::kSdaAt), 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(r + cProtocolParam::kThresholdAt), 1600);
  EXPECT_EQ(r[cProtocolParam::kLaModeAt], 1);

  std::vector<quint8> record = Defaults();
  record[cI2CParam::kSclAt] = 7;
  EXPECT_TRUE(param.SetParam(record.data()));
  EXPECT_EQ(param.Scl(), 7) << "a 464-byte record is copied whole";
  std::vector<quint8> larger(465, 0);
  qToLittleEndian<qint32>(465, larger.data());
  EXPECT_FALSE(param.SetParam(larger.data()));
  std::vector<quint8> empty(464, 0);
  EXPECT_FALSE(param.SetParam(empty.data()));
  EXPECT_EQ(param.Scl(), 7) << "a refused record leaves the settings";
  std::vector<quint8> wrongHeader = Defaults();
  qToLittleEndian<quint16>(300, wrongHeader.data() + cProtocolParam::kHeaderLengthAt);
  EXPECT_FALSE(param.SetParam(wrongHeader.data())) << "more than 56 bytes behind the header";
}

TEST(I2CSettings, LoadedFieldsAreBroughtIntoRange) {
  const struct {
    const char* name;
    int at;
    qint32 value;
    int checkAt;
    qint64 expected;
  } cases[] = {
      {"address mode 2", cI2CParam::kAddressModeAt, 2, cI2CParam::kAddressModeAt, 0},
      {"SCL 200", cI2CParam::kSclAt, 200, cI2CParam::kSclAt, 0},
      {"SDA 200", cI2CParam::kSdaAt, 200, cI2CParam::kSdaAt, 1},
      {"rate index 9", cI2CParam::kRateIndexAt, 9, cI2CParam::kRateIndexAt, 2},
      {"word B 9", cI2CParam::kWordBAt, 9, cI2CParam::kWordBAt, 4},
      {"word A 0", cI2CParam::kWordAAt, 0, cI2CParam::kWordAAt, 5},
      {"timeout -5", cI2CParam::kTimeoutNsAt, -5, cI2CParam::kTimeoutNsAt, 0},
      {"common 396", 396, 0, 396, 1},
      {"common 320", 320, 5, 320, 10000},
  };
  for (const auto& c : cases) {
    cI2CParam param;
    std::vector<quint8> record = Defaults();
    qToLittleEndian<qint32>(c.value, record.data() + c.at);
    ASSERT_TRUE(param.SetParam(record.data())) << c.name;
    EXPECT_EQ(param.Int(c.checkAt), c.expected) << c.name;
  }
  for (const auto& rate : {std::pair<int, quint64>{4, 20000000}, {9, 5000000}}) {
    cI2CParam param;
    std::vector<quint8> record = Defaults();
    qToLittleEndian<quint64>(0, record.data() + cProtocolParam::kSampleRateAt);
    qToLittleEndian<qint32>(rate.first, record.data() + cI2CParam::kRateIndexAt);
    ASSERT_TRUE(param.SetParam(record.data()));
    EXPECT_EQ(param.GetSampleRate(), rate.second) << rate.first;
  }
}

TEST(I2CSettings, CaptureProgramHeader) {
  cI2CParam param;
  param.SetInt(cI2CParam::kTimeoutNsAt, 1000);
  quint8 h[cI2CParam::kClauseHeaderBytes];
  param.MakeClauseHeader(h);
  EXPECT_EQ(h[4] | h[5] << 8 | h[6] << 16, 50) << "1000 ns at 50 MHz";
  EXPECT_EQ(h[3], 0);
  param.Record()[cI2CParam::kViolationCheckAt] = 1;
  param.MakeClauseHeader(h);
  EXPECT_EQ(h[3], 0x88);
  param.Record()[cI2CParam::kViolationCheckAt] = 0;
  param.Record()[cI2CParam::kStretchCheckAt] = 1;
  param.Record()[cI2CParam::kTimeoutCheckAt] = 1;
  param.SetInt(cI2CParam::kTimeoutNsAt, 0);
  param.MakeClauseHeader(h);
  EXPECT_EQ(h[3], 0xF0);
  EXPECT_EQ(h[4], 1) << "a time-out below one period counts as one";

  I2CTestCapture capture(600);
  quint32 request = kTrigRequestCapture;
  void* io = &request;
  const int n = capture.context.BuildTrigger(&io);
  ASSERT_NE(io, &request);
  EXPECT_LT(n, 0);
  EXPECT_LE(-n, cI2CParam::kProgramBytes);
  delete[] static_cast<char*>(io);
}

TEST(I2CSettings, LaRecordsOfAConvertedCapture) {
  I2CTestCapture capture(600);
  char labels[2] = {9, 9};
  EXPECT_TRUE(capture.context.MakeLALabels(labels, 2));
  EXPECT_EQ(labels[0], 0);
  std::vector<quint8> out(392);
  QString bus;
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 392, &bus, nullptr), 1);
  EXPECT_EQ(bus, QStringLiteral("I2C"));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 1), 0x80000E00u);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 5), 0xAB8CF645u);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 136), 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 390), 2);
  EXPECT_EQ(capture.context.MakeLADecoders(out.data(), 391, &bus, nullptr), 0);
}

struct SetDlgFixture : testing::Test {
  SetDlgFixture() : dialog(&param) {}
  cI2CParam param;
  cI2CSetDlg dialog;
};

TEST_F(SetDlgFixture, OkWritesChannelsMasksAndRate) {
  // A probe of 128 channels.
  dialog.channelWidget->RowSpinBox(1)->setMaximum(127);
  dialog.channelWidget->SetChannel(0, 3);
  dialog.channelWidget->SetChannel(1, 70);
  dialog.cbSampleRate->setCurrentIndex(4);
  EXPECT_EQ(dialog.cbSampleRate->currentText(), QStringLiteral("20MHz"));
  dialog.SettingOK();
  EXPECT_EQ(param.Scl(), 3);
  EXPECT_EQ(param.Sda(), 70);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), quint64(1) << 3);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cI2CParam::kChannelMaskHighAt), quint64(1) << 6);
  EXPECT_EQ(param.GetSampleRate(), 20000000u);
  EXPECT_EQ(param.Int(cI2CParam::kRateIndexAt), 4);
  EXPECT_EQ(param.Int(cI2CParam::kMinPeriodAt), 50);
}

TEST_F(SetDlgFixture, ExtendedPortKeepsTheWideMasks) {
  const quint64 before = qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt);
  dialog.channelWidget->SelectExtPort(true);
  dialog.SettingOK();
  EXPECT_EQ(param.Record()[cI2CParam::kExtPortAt], 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(param.Record() + cI2CParam::kChannelMask16At), 0xC000);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), before);
  EXPECT_EQ(param.Scl(), 0);
  EXPECT_EQ(param.Sda(), 1);
}

// Answers the clock-stretching dialog once it is up.
void AnswerStretchingDialog(bool accept, bool timeout, const QString& ns) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<cSetClkStretchingDlg*>(QApplication::activeModalWidget());
    if (!dialog) {
      AnswerStretchingDialog(accept, timeout, ns);
      return;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clock Stretching Settings"));
    if (timeout && !dialog->ckTrigTimeout->isChecked())
      QTest::mouseClick(dialog->ckTrigTimeout, Qt::LeftButton);
    dialog->leTimeout->setText(ns);
    QTest::mouseClick(accept ? dialog->bnOK : dialog->bnCancel, Qt::LeftButton);
  });
}

TEST_F(SetDlgFixture, ClockStretchingBoxOpensTheDialog) {
  EXPECT_FALSE(dialog.bnClkStretching->isEnabled());
  AnswerStretchingDialog(true, true, QStringLiteral("1000"));
  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_TRUE(dialog.bnClkStretching->isEnabled());
  EXPECT_EQ(param.Record()[cI2CParam::kTimeoutCheckAt], 1);
  EXPECT_EQ(param.Int(cI2CParam::kTimeoutNsAt), 1000);

  AnswerStretchingDialog(false, false, QStringLiteral("5"));
  QTest::mouseClick(dialog.bnClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Int(cI2CParam::kTimeoutNsAt), 1000) << "a cancelled dialog changes nothing";

  QTest::mouseClick(dialog.ckClkStretching, Qt::LeftButton);
  EXPECT_EQ(param.Record()[cI2CParam::kTimeoutCheckAt], 0) << "unchecking clears the checks at once";
  EXPECT_FALSE(dialog.bnClkStretching->isEnabled());
}

TEST_F(SetDlgFixture, DefaultResetsThePage) {
  dialog.channelWidget->SelectExtPort(true);
  dialog.cbSampleRate->setCurrentIndex(5);
  dialog.m_CB_AddrMode->setCurrentIndex(1);
  dialog.SettingDefault();
  EXPECT_FALSE(dialog.channelWidget->IsExtPortSelected());
  EXPECT_EQ(dialog.cbSampleRate->currentIndex(), 2);
  EXPECT_EQ(dialog.m_CB_AddrMode->currentIndex(), 0);
  EXPECT_EQ(dialog.thresholdWidget->GetThreshold(), 1600);
}

TEST(I2CSettingsPage, AStoredTenBitModeOpensAsSevenBit) {
  cI2CParam param;
  param.SetInt(cI2CParam::kAddressModeAt, 2);
  cI2CSetDlg dialog(&param);
  EXPECT_EQ(dialog.m_CB_AddrMode->currentIndex(), 0);
  EXPECT_EQ(param.AddressMode(), 0);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("I2C Settings"));
}

}  // namespace
