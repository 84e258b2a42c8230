#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/hidoveri2c/cHIDOverI2CSetDlg.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/widgets/cChannelWidget.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

TEST(HIDOverI2CSettings, TriggerBlockAndLaRecord) {
  I2CTestCapture capture(660);
  auto* param = static_cast<cHIDOverI2CParam*>(capture.context.param);
  EXPECT_EQ(param->RecordSize(), 432);
  quint32 request = kTrigRequestCapture;
  void* io = &request;
  ASSERT_EQ(capture.context.BuildTrigger(&io), 548);
  const quint8* buffer = static_cast<const quint8*>(io);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
  EXPECT_EQ(buffer[8 + 0], 0);
  EXPECT_EQ(buffer[8 + 1], 1);
  EXPECT_EQ(buffer[8 + 128], 32);
  delete[] static_cast<const char*>(io);

  param->Record()[cHIDOverI2CParam::kExtPortAt] = 1;
  param->SetInt(cHIDOverI2CParam::kAddressModeAt, 2);
  io = &request;
  ASSERT_EQ(capture.context.BuildTrigger(&io), 548);
  buffer = static_cast<const quint8*>(io);
  EXPECT_EQ(buffer[8], 14);
  EXPECT_EQ(buffer[9], 15);
  delete[] static_cast<const char*>(io);
  std::vector<quint8> out(392);
  QString bus;
  ASSERT_EQ(capture.context.MakeLADecoders(out.data(), 392, &bus, nullptr), 1);
  EXPECT_EQ(bus, QStringLiteral("HIDoverI2C"));
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 5), 0x06ED3415u);
  EXPECT_EQ(qFromLittleEndian<quint32>(out.data() + 9), 12u);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 134), 9);
  EXPECT_EQ(qFromLittleEndian<quint16>(out.data() + 136), 10);
  char labels[2];
  ASSERT_TRUE(capture.context.MakeLALabels(labels, 2));
  EXPECT_EQ(labels[0], 1);
  EXPECT_TRUE(param->SetParam(nullptr));
  EXPECT_EQ(param->AddressMode(), 0) << "null restores the defaults";
}

TEST(HIDOverI2CSettingsPage, OkDefaultAndTheStoredMode) {
  cHIDOverI2CParam param;
  param.SetInt(cHIDOverI2CParam::kAddressModeAt, 2);
  cHIDOverI2CSetDlg dialog(&param);
  EXPECT_EQ(dialog.m_CB_AddrMode->currentText(), QStringLiteral("10-bit addressing"));
  dialog.channelWidget->RowSpinBox(1)->setMaximum(127);  // a probe of 128 channels
  dialog.channelWidget->SetChannel(0, 3);
  dialog.channelWidget->SetChannel(1, 70);
  dialog.SettingOK();
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cProtocolParam::kChannelMaskAt), quint64(1) << 3);
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + cHIDOverI2CParam::kChannelMaskHighAt), quint64(1)
                                                                                                   << 6);
  dialog.SettingDefault();
  EXPECT_TRUE(dialog.channelWidget->IsExtPortSelected());
  dialog.SettingOK();
  EXPECT_EQ(qFromLittleEndian<quint16>(param.Record() + cHIDOverI2CParam::kChannelMask16At), 0xC000);
  EXPECT_EQ(param.Scl(), 0);
  EXPECT_EQ(param.Sda(), 1);
  EXPECT_EQ(param.AddressMode(), 0);
  EXPECT_EQ(param.GetSampleRate(), 50000000u);
}

}  // namespace
