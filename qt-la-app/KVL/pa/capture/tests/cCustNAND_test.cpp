#include "pa/capture/cCustNAND.h"

#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

const char* const kControls[13] = {"m_SP_CLE",  "m_SP_ALE",  "m_SP_RE",   "m_SP_WE",   "m_SP_CE",
                                   "m_SP_RB",   "m_SP_DQS",  "m_SP_CE_2", "m_SP_RB_2", "m_SP_CE_3",
                                   "m_SP_RB_3", "m_SP_CE_4", "m_SP_RB_4"};

PACustChSettings Settings(qint64 rate = 500000000) {
  PACustChSettings s;
  std::memset(&s, 0, sizeof s);
  s.SetDefault();
  s.sampleRate = rate;
  return s;
}

template <typename T>
T* Child(QWidget& parent, const QString& name) {
  T* w = parent.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

ZqSpinBox* Spin(QWidget& d, const char* name) { return Child<ZqSpinBox>(d, QString::fromLatin1(name)); }
int Control(QWidget& d, int i) { return Spin(d, kControls[i])->value(); }
QString Range(QWidget& d) { return Child<QLabel>(d, "m_LB_IOCHDISP")->text(); }
void Click(QWidget& d, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
}

TEST(cCustNAND, SlotSwitchMovesTheChannels) {
  cCustNAND d(Settings());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("NAND Flash Channel Settings"));
  EXPECT_EQ(Range(d), QStringLiteral("I/O [A7:A0]"));
  Click(d, "m_RD_SlotB");
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Control(d, i), 44 + i) << kControls[i];
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 36);
  EXPECT_EQ(Range(d), QStringLiteral("I/O [B11:B4]"));
  Click(d, "m_RD_SlotA");
  EXPECT_EQ(Control(d, 0), 12);
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 4);
  EXPECT_EQ(Range(d), QStringLiteral("I/O [A11:A4]"));
}

TEST(cCustNAND, ChannelLimitsFollowTheRate) {
  struct Case {
    qint64 rate;
    bool x16;
    int control, io0;
  } cases[] = {
      {2000000000, true, 23, 8},  {2400000000, false, 23, 16}, {1000000000, false, 51, 44},
      {1000000000, true, 51, 36}, {500000000, true, 63, 63},
  };
  for (const Case& c : cases) {
    PACustChSettings s = Settings(c.rate);
    s.byteWidth = c.x16 ? 0 : 1;
    s.wordWidth = c.x16 ? 1 : 0;
    cCustNAND d(s);
    EXPECT_EQ(Spin(d, "m_SP_CLE")->maximum(), c.control) << c.rate;
    EXPECT_EQ(Spin(d, "m_SP_IO0")->maximum(), c.io0) << c.rate;
  }
  PACustChSettings s = Settings(2000000000);
  s.byteWidth = 0;
  s.wordWidth = 1;
  cCustNAND d(s);
  QTest::keyClick(Spin(d, "m_SP_IO0"), Qt::Key_PageUp);
  QTest::keyClick(Spin(d, "m_SP_IO0"), Qt::Key_Up);
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 8);
  EXPECT_FALSE(Child<QCheckBox>(d, "m_CK_CE4")->isEnabled());
  Click(d, "m_RD_SlotB");
  EXPECT_EQ(Spin(d, "m_SP_CLE")->maximum(), 59);
  EXPECT_EQ(Spin(d, "m_SP_IO0")->maximum(), 44);
}

TEST(cCustNAND, SteppingBelowSlotBSelectsSlotA) {
  PACustChSettings s = Settings();
  s.slotA = 0;
  s.io0Channel = 32;
  for (int i = 0; i < 13; ++i) *s.ControlChannel(i) = 40 + i;
  cCustNAND d(s);
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_SlotB")->isChecked());
  EXPECT_EQ(Range(d), QStringLiteral("I/O [B7:B0]"));
  QTest::keyClick(Spin(d, "m_SP_IO0"), Qt::Key_Down);
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 31);
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_SlotA")->isChecked());
  EXPECT_EQ(Control(d, 0), 8);  // the controls move, I/O0 stays
  EXPECT_EQ(Range(d), QStringLiteral("N/A"));

  // Stepping up from 31 past the end of slot A returns to slot B.
  Spin(d, "m_SP_IO0")->setValue(32);
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_SlotB")->isChecked());
  EXPECT_EQ(Range(d), QStringLiteral("I/O [B7:B0]"));
  // Typed far below B0 in slot B: no negative channel numbers.
  Spin(d, "m_SP_IO0")->setValue(10);
  EXPECT_EQ(Range(d), QStringLiteral("N/A"));
}

TEST(cCustNAND, SingleRbNeedsAChipEnableChannel) {
  cCustNAND d(Settings());
  EXPECT_FALSE(Child<QCheckBox>(d, "m_CK_Single_RB")->isEnabled());
  Click(d, "m_CK_CE2");
  EXPECT_TRUE(Spin(d, "m_SP_CE_2")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(d, "m_CK_CE4")->isEnabled());
  ASSERT_TRUE(Child<QCheckBox>(d, "m_CK_Single_RB")->isEnabled());
  Click(d, "m_CK_Single_RB");
  EXPECT_FALSE(Spin(d, "m_SP_CE_2")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(d, "m_CK_CE2")->isChecked());
  Spin(d, "m_SP_CE_2")->setValue(0);
  Spin(d, "m_SP_CE_4")->setValue(0);
  Click(d, "bnOK");
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Settings().singleRb, 0);
  EXPECT_EQ(d.Settings().confirmed, 1);

  cCustNAND kept(Settings());
  Click(kept, "m_CK_CE2");
  Click(kept, "m_CK_Single_RB");
  Click(kept, "bnOK");
  EXPECT_EQ(kept.Settings().singleRb, 1);

  cCustNAND ignore(Settings());
  Click(ignore, "m_CK_CE2");
  Click(ignore, "m_CK_IGNORERB");
  EXPECT_FALSE(Spin(ignore, "m_SP_RB")->isEnabled());
  EXPECT_FALSE(Spin(ignore, "m_SP_RB_2")->isEnabled());
  EXPECT_TRUE(Spin(ignore, "m_SP_CE_2")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(ignore, "m_CK_Single_RB")->isEnabled());
}

TEST(cCustNAND, DefaultRestoresTheQuickSetup) {
  PACustChSettings s = Settings();
  s.byteWidth = 0;
  s.wordWidth = 1;
  s.quickSetup = 0;
  s.userDefined = 1;
  s.slotA = 0;
  s.header.threshold = 2000;
  cCustNAND d(s);
  EXPECT_EQ(Range(d), QStringLiteral("N/A"));
  EXPECT_FALSE(Spin(d, "m_SP_IO0")->isEnabled());
  Click(d, "bnDefault");
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_ByteWidth")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_QuickSetup")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_SlotA")->isChecked());
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 0);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Control(d, i), 8 + i);
  EXPECT_EQ(Range(d), QStringLiteral("I/O [A7:A0]"));
  EXPECT_EQ(d.findChild<cThresWidget*>()->GetThreshold(), 900);
  Click(d, "bnOK");
  const PACustChSettings& out = d.Settings();
  EXPECT_EQ(out.byteWidth, 1);
  EXPECT_EQ(out.quickSetup, 1);
  EXPECT_EQ(out.slotA, 1);
  EXPECT_EQ(QByteArray(out.ioLabel), QByteArray("I/O [A7:A0]"));
  EXPECT_EQ(out.header.threshold, 900);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out.ioChannel[i], i);
}

TEST(cCustNAND, InfoViewShowsTheProbeWiring) {
  cCustNAND d(Settings());
  d.SetInfoView();
  EXPECT_EQ(Control(d, 0), 44);
  EXPECT_EQ(Control(d, 6), 50);
  EXPECT_EQ(Spin(d, "m_SP_IO0")->value(), 36);
  EXPECT_FALSE(Child<QGroupBox>(d, "m_GP_Channels")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(d, "m_CK_CE2")->isVisibleTo(&d));
  EXPECT_FALSE(Spin(d, "m_SP_RB_4")->isVisibleTo(&d));
  EXPECT_EQ(Range(d), QStringLiteral("I/O [B11:B4]"));
}

// The vendor dialog opens modally; answer it once it is up.
void AnswerVendorDialog(int part) {
  QTimer::singleShot(0, [part] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QStringLiteral("NANDSetVendorsDlg")) {
      AnswerVendorDialog(part);
      return;
    }
    modal->findChild<QComboBox*>()->setCurrentIndex(part);
    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
  });
}

TEST(cCustNAND, VendorPartPresetsTheWiring) {
  cCustNAND d(Settings());
  AnswerVendorDialog(1);  // a x16 part with DQS
  Click(d, "m_BN_Vendors");
  EXPECT_TRUE(Child<QRadioButton>(d, "m_RD_WordWidth")->isChecked());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Control(d, i), 52 + i) << kControls[i];
  EXPECT_EQ(Range(d), QStringLiteral("I/O [B19:B4]"));
  EXPECT_TRUE(Spin(d, "m_SP_DQS")->isEnabled());
  EXPECT_EQ(Child<QPushButton>(d, "m_BN_Vendors")->text(), QStringLiteral("Micron - MT29F16G16ADACA"));
  Click(d, "bnOK");
  const PACustChSettings& out = d.Settings();
  EXPECT_EQ(out.wordWidth, 1);
  EXPECT_EQ(out.dqsUsed, 1);
  EXPECT_EQ(out.slotA, 0);
  EXPECT_EQ(out.vendorIndex, 1);
  EXPECT_EQ(out.treaCodeCopy, out.treaCode);
  EXPECT_EQ(QByteArray(out.ioLabel), QByteArray("I/O [B19:B4]"));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.ioChannel[i], 36 + i);
}

TEST(cCustNAND, LongRangeTextIsCutOnACharacterBoundary) {
  cCustNAND d(Settings());
  Child<QLabel>(d, "m_LB_IOCHDISP")->setText(QString(40, QChar(0x00E9)));
  Click(d, "bnOK");
  const QByteArray stored(d.Settings().ioLabel);
  EXPECT_EQ(stored.size(), 30);
  EXPECT_EQ(QString::fromUtf8(stored), QString(15, QChar(0x00E9)));
}

}  // namespace
