#include "pa/i3c/I3CSetDlg.h"
#include "pa/i3c/cI3CParam.h"
#include "pa/widgets/cChannelWidget.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace I3CSettingsRecord;

namespace {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

}  // namespace

TEST(I3CSetDlg, SelectAllThenOkWritesEveryAddress) {
  QTemporaryDir dir;
  cI3CParam param;
  I3CSetDlg page(&param);
  page.workFolder = dir.path();
  ASSERT_EQ(page.addressBoxes.size(), 112);
  EXPECT_EQ(page.addressBoxes.first()->text(), "08");
  EXPECT_EQ(page.addressBoxes.last()->text(), "77");
  QTest::mouseClick(page.btnSelectAll, Qt::LeftButton);
  page.SettingOK();
  QByteArray expected;
  for (int a = 0x08; a <= 0x77; ++a) expected.append(char(a));
  EXPECT_EQ(ReadFile(dir.filePath("I3C_CustomStaticAddr.bin")), expected);
  EXPECT_EQ(ReadFile(dir.filePath("I3C_StatAddr.bin")).size(), 32);
  QTest::mouseClick(page.btnClearAll, Qt::LeftButton);
  page.SettingOK();
  EXPECT_EQ(ReadFile(dir.filePath("I3C_CustomStaticAddr.bin")), QByteArray());
  EXPECT_EQ(param.Int(kRateIndexAt), 2);
  EXPECT_EQ(param.GetSampleRate(), 200000000u);
}

TEST(I3CSetDlg, TheFileChecksItsAddresses) {
  QTemporaryDir dir;
  QFile f(dir.filePath("I3C_CustomStaticAddr.bin"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromHex("055090"));
  f.close();
  cI3CParam param;
  I3CSetDlg page(&param);
  page.workFolder = dir.path();
  page.LoadAddressFile();
  QStringList checked;
  for (QCheckBox* b : page.addressBoxes)
    if (b->isChecked()) checked << b->text();
  EXPECT_EQ(checked, QStringList{"50"});
}

TEST(I3CSetDlg, ChannelMaskAndFileErrors) {
  cI3CParam param;
  I3CSetDlg page(&param);
  QStringList errors;
  page.reportError = [&](const QString& text) { errors << text; };
  page.workFolder = QStringLiteral("/nonexistent/qrx-i3c");
  page.channelWidget->SetChannel(0, 3);
  page.channelWidget->SetChannel(1, 9);
  page.SettingOK();
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + kChannelMaskAt),
            (quint64(1) << 3) | (quint64(1) << 9));
  EXPECT_EQ(qFromLittleEndian<quint64>(param.Record() + kChannelMask2At), 0u);
  EXPECT_EQ(errors.size(), 2);
}

TEST(I3CSetDlg, PacketCaption) {
  quint8 block[kPacketTriggerBytes] = {};
  EXPECT_EQ(I3CSetDlg::PacketCaption(block), "CMD:Any");
  block[2] = 0xA0;
  block[5] = 0xF0;
  EXPECT_EQ(I3CSetDlg::PacketCaption(block), "CMD:AXh");
}
