#include "pa/capture/XRN_ChannelWidget.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/cDetectProbe.h"
#include "pa/capture/cPACustContainer.h"
#include "pa/capture/cPACustLA.h"
#include "pa/capture/cPACustMMC.h"
#include "pa/framework/cCommonSetDlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void SelectRate(XRN_ChannelWidget& w, int index) {
  Child<QComboBox>(w, "m_cbSampleRare")->setCurrentIndex(index);
}

// The settings page that owns the widget: it is told when custom channels
// were accepted.
class OwnerPage : public cCommonSetDlg {
 public:
  void SettingOK() override {}
  void SettingDefault() override {}
  void on_CustDlgClickOK() override { ++told; }
  int told = 0;
};

const char* CustomText(int type) { return type == 1 ? "Custom eMMC" : "Custom Probe"; }

// Answers the next modal dialog with a click on the named button.
void ClickInNextModal(const char* button) {
  QTimer::singleShot(0, [button] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QTest::mouseClick(modal->findChild<QAbstractButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  });
}

}  // namespace

TEST(XRN_ChannelWidget, RatesAndTheirLaChannels) {
  struct Case {
    int index;
    const char* text;
    quint64 rate;
    int nandUhs2;
    int other;
  } cases[] = {
      {0, "2.4 GHz", 2400000000ull, 24, 20},  {1, "2    GHz", 2000000000ull, 24, 20},
      {2, "1    GHz", 1000000000ull, 48, 40}, {3, "500 MHz", 500000000ull, 64, 64},
      {4, "250 MHz", 250000000ull, 64, 64},
  };
  for (int type : {1, 2, 3, 4}) {
    XRN_ChannelWidget w;
    w.SetProbeType(type, QLatin1String(CustomText(type)));
    auto* combo = Child<QComboBox>(w, "m_cbSampleRare");
    ASSERT_EQ(combo->count(), 5);
    for (const Case& c : cases) {
      EXPECT_EQ(combo->itemText(c.index), QLatin1String(c.text));
      w.SetSampleRate(c.rate);
      EXPECT_EQ(combo->currentIndex(), c.index);
      EXPECT_EQ(w.GetSampleRate(), c.rate);
      EXPECT_EQ(w.SlotInfo().laChannels, (type == 2 || type == 3) ? c.nandUhs2 : c.other)
          << type << " " << c.text;
    }
  }
}

TEST(XRN_ChannelWidget, SlotChannelsByProbeKindRateAndSource) {
  struct Case {
    int type;
    int rateIndex;
    int source;
    int slotA, slotB;
  } cases[] = {
      {1, 2, 1, 32, 8},  // eMMC at 1 GHz, N 40
      {2, 0, 0, 0, 24},  // NAND at 2.4 GHz, N 24
      {1, 0, 0, 0, 4},  {1, 0, 1, 20, 0},  {1, 0, 2, 0, 20},  {1, 2, 0, 32, 0},  {1, 2, 2, 32, 0},
      {4, 3, 0, 32, 4}, {4, 4, 2, 32, 32}, {2, 2, 0, 32, 16}, {2, 1, 1, 24, 0},  {2, 3, 2, 32, 32},
      {3, 0, 0, 24, 4}, {3, 0, 1, 0, 0},   {3, 2, 0, 32, 4},  {3, 3, 2, 32, 32},
  };
  for (const Case& c : cases) {
    XRN_ChannelWidget w;
    w.SetProbeType(c.type, QLatin1String(CustomText(c.type)));
    SelectRate(w, c.rateIndex);
    const ProbeSlotInfo::SlotChannels got = w.SlotInfo().perSource[c.source];
    EXPECT_EQ(got.slotA, c.slotA) << c.type << "/" << c.rateIndex << "/" << c.source;
    EXPECT_EQ(got.slotB, c.slotB) << c.type << "/" << c.rateIndex << "/" << c.source;
    EXPECT_EQ(w.SlotInfo().probeType, c.type);
  }
}

TEST(XRN_ChannelWidget, HighRatesForbidTheNandDecodeOfTheEmmcProbe) {
  XRN_ChannelWidget w;
  w.SetProbeType(1, QStringLiteral("Custom eMMC"));
  w.SetSampleRate(500000000);
  w.SetLaMode(true, 0);
  auto* nand = Child<QRadioButton>(w, "m_LA_Decode_1");
  auto* io = Child<QRadioButton>(w, "m_LA_Decode_2");
  EXPECT_EQ(nand->text(), QStringLiteral("NAND Flash"));
  EXPECT_EQ(io->text(), QStringLiteral("I/O"));
  EXPECT_TRUE(Child<QRadioButton>(w, "m_LA_Decode_3")->isHidden());
  EXPECT_TRUE(nand->isChecked());
  EXPECT_EQ(Child<QPushButton>(w, "m_LA_Decode_1Btn")->text(), QStringLiteral("NAND channel"));
  EXPECT_EQ(w.SecondaryPicture(), 2);

  SelectRate(w, 0);
  EXPECT_FALSE(w.SlotInfo().nandDecodeAllowed);
  EXPECT_FALSE(nand->isEnabled());
  EXPECT_TRUE(io->isChecked());
  EXPECT_EQ(w.SecondaryDecodeIndex(), 1);
  EXPECT_EQ(w.SecondaryPicture(), 0);
  EXPECT_TRUE(Child<QPushButton>(w, "m_LA_Decode_2Btn")->isEnabled());
  int index = -1;
  EXPECT_TRUE(w.GetLaMode(&index));
  EXPECT_EQ(index, 1);

  SelectRate(w, 2);
  EXPECT_TRUE(nand->isEnabled());
}

TEST(XRN_ChannelWidget, NandProbeWarnsOfChipEnablesAtTheHighRates) {
  XRN_ChannelWidget w;
  w.SetProbeType(2, QStringLiteral("Custom NAND"));
  auto* message = Child<QLabel>(w, "m_lbMsg");
  struct Case {
    int index;
    bool shown;
  } cases[] = {{1, true}, {2, false}, {0, true}, {3, false}};
  for (const Case& c : cases) {
    SelectRate(w, c.index);
    EXPECT_EQ(!message->isHidden(), c.shown) << c.index;
  }
  SelectRate(w, 1);
  EXPECT_EQ(message->text(), QStringLiteral("1 or 2 CE(s) Only!!"));
  EXPECT_EQ(message->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(message->font().bold());
  EXPECT_EQ(Child<QRadioButton>(w, "m_LA_Decode_1")->text(), QStringLiteral("SD 3.0"));
  EXPECT_EQ(Child<QRadioButton>(w, "m_LA_Decode_2")->text(), QStringLiteral("eMMC"));
  EXPECT_EQ(Child<QRadioButton>(w, "m_LA_Decode_3")->text(), QStringLiteral("I/O"));

  XRN_ChannelWidget emmc;
  emmc.SetProbeType(1, QStringLiteral("Custom eMMC"));
  SelectRate(emmc, 1);
  EXPECT_TRUE(Child<QLabel>(emmc, "m_lbMsg")->isHidden());
}

TEST(XRN_ChannelWidget, UnknownRateKeepsTheSelectionButRefreshesTheCustomButton) {
  XRN_ChannelWidget w;
  w.SetProbeType(1, QStringLiteral("Custom eMMC"));
  w.SetDefaultChannel(false, false);
  qint16 map[27];
  std::fill(std::begin(map), std::end(map), qint16(255));
  map[0] = 3;
  map[1] = 5;
  w.SetChannelMap(map, PAChannelSet::kSlotA);
  SelectRate(w, 3);
  QSignalSpy rateChanged(&w, &XRN_ChannelWidget::sig_SampleRate_Changed);
  auto* button = Child<QPushButton>(w, "m_PACustBtn");
  button->setText(QStringLiteral("stale"));
  w.SetSampleRate(100000000);
  EXPECT_EQ(Child<QComboBox>(w, "m_cbSampleRare")->currentIndex(), 3);
  EXPECT_EQ(button->text(), QStringLiteral("Ch[A3] Ch[A5] "));
  EXPECT_EQ(rateChanged.count(), 0);
  SelectRate(w, 4);
  EXPECT_EQ(rateChanged.count(), 1);
}

TEST(XRN_ChannelWidget, ChannelMapBySource) {
  qint16 stored[27];
  for (int i = 0; i < 27; ++i) stored[i] = qint16(i < 20 ? 40 + i : 255);
  stored[4] = 255;
  struct Case {
    int source;
    bool custom;
    int offset;  // -1: entries 11 to 19 as stored
  } cases[] = {{1, true, -1}, {2, true, 0}, {0, true, 8}, {0, false, 8}, {2, false, 8}};
  for (const Case& c : cases) {
    XRN_ChannelWidget w;
    w.SetProbeType(1, QStringLiteral("Custom eMMC"));
    w.SetDefaultChannel(!c.custom, false);
    w.SetChannelMap(stored, c.source);
    qint16 got[27];
    std::fill(std::begin(got), std::end(got), qint16(-7));
    EXPECT_EQ(w.GetChannelMap(got), c.source);
    for (int k = 1; k <= 9; ++k) {
      int expected = stored[10 + k];
      if (c.offset >= 0) expected = stored[k] == 255 ? 255 : stored[k] + c.offset;
      EXPECT_EQ(got[10 + k], expected) << c.source << " " << k;
    }
    EXPECT_EQ(got[0], stored[0]);
    EXPECT_EQ(got[20], 255);
  }
  XRN_ChannelWidget other;
  other.SetProbeType(1, QStringLiteral("Custom eMMC"));
  other.SetChannelMap(stored, 3);
  qint16 untouched[27];
  std::fill(std::begin(untouched), std::end(untouched), qint16(-7));
  EXPECT_EQ(other.GetChannelMap(untouched), 3);
  EXPECT_EQ(untouched[0], -7);
  EXPECT_EQ(other.GetChannelThreshold(), 0);
}

TEST(XRN_ChannelWidget, DefaultMapsOfTheEmmcAndSdProbes) {
  XRN_ChannelWidget w;
  w.SetProbeType(4, QStringLiteral("Custom SD"));
  w.ShowSecondaryDefaultChannel();
  w.SetDefaultChannel(true, false);
  qint16 map[27];
  std::fill(std::begin(map), std::end(map), qint16(-3));
  w.GetSdDefaultMap(map);
  EXPECT_EQ(map[20], -3);  // RST_n is not on the connector: never written
  for (int i = 0; SdDefaultTable[i].channel != 255; ++i)
    EXPECT_EQ(map[SdDefaultTable[i].index], SdDefaultTable[i].channel);
  EXPECT_EQ(map[11], map[1] + 8);

  Child<QRadioButton>(w, "m_DefaultChannel_1")->click();
  w.GetSdDefaultMap(map);
  for (int i = 0; SdSecondaryDefaultTable[i].channel != 255; ++i)
    EXPECT_EQ(map[SdSecondaryDefaultTable[i].index], SdSecondaryDefaultTable[i].channel);

  XRN_ChannelWidget emmc;
  emmc.SetProbeType(1, QStringLiteral("Custom eMMC"));
  emmc.SetDefaultChannel(true, false);
  std::fill(std::begin(map), std::end(map), qint16(-3));
  emmc.GetEmmcDefaultMap(map);
  EXPECT_EQ(map[0], 39);
  EXPECT_EQ(map[10], 36);
  EXPECT_EQ(map[20], -3);
  EXPECT_EQ(map[12], 48 + 8);
  EXPECT_EQ(XRN_ChannelWidget::ChannelMapMask(map) & (quint64(1) << 39), quint64(1) << 39);
}

TEST(XRN_ChannelWidget, SecondaryChoiceAndDefaultButtons) {
  XRN_ChannelWidget w;
  w.SetProbeType(4, QStringLiteral("Custom SD"));
  int index = -1;
  EXPECT_FALSE(w.GetLaMode(&index));
  EXPECT_EQ(index, 3);

  w.SetDefaultChannel(true, false);
  EXPECT_EQ(w.ProbePicture(), 3);
  EXPECT_EQ(Child<QRadioButton>(w, "m_DefaultChannel")->text(), QStringLiteral("SD 4 Probe"));
  EXPECT_EQ(Child<QRadioButton>(w, "m_DefaultChannel_1")->text(), QStringLiteral("SD 3 Probe"));
  EXPECT_TRUE(w.IsDefaultChannel());
  EXPECT_FALSE(Child<QPushButton>(w, "m_PACustBtn")->isEnabled());
  w.SetDefaultChannel(true, true);
  EXPECT_EQ(w.ProbePicture(), 4);
  EXPECT_TRUE(w.IsSecondaryDefaultChannel());
  w.SetDefaultChannel(false, false);
  EXPECT_TRUE(Child<QRadioButton>(w, "m_CustomChannel")->isChecked());
  EXPECT_TRUE(Child<QPushButton>(w, "m_PACustBtn")->isEnabled());
  EXPECT_FALSE(w.IsDefaultChannel());
}

TEST(XRN_ChannelWidget, EmptyCustomTextOffersOnlyTheDefault) {
  XRN_ChannelWidget w;
  auto* group = Child<QGroupBox>(w, "m_PACh_Grp");
  const int height = group->height();
  w.SetProbeType(3, QString());
  EXPECT_TRUE(Child<QRadioButton>(w, "m_CustomChannel")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(w, "m_PACustBtn")->isHidden());
  EXPECT_TRUE(Child<QRadioButton>(w, "m_DefaultChannel")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(w, "m_DefaultChannel")->text(), QStringLiteral("SD 4 Probe"));
  EXPECT_EQ(group->height(), height - 55);
  w.SetProbeType(3, QString());  // the same choice again does not shrink twice
  EXPECT_EQ(group->height(), height - 55);
  w.SetDefaultChannel(false, false);  // nothing to switch to
  EXPECT_TRUE(Child<QRadioButton>(w, "m_DefaultChannel")->isChecked());
}

TEST(XRN_ChannelWidget, NandRecords) {
  PACustChSettings s;
  std::memset(&s, 0, sizeof s);
  s.SetDefault();
  s.header.threshold = 1234;
  s.reserved6 = 77;
  XRN_ChannelWidget::GetNandDefaultSettings(&s);
  EXPECT_EQ(s.io0Channel, 36);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.ioChannel[i], 36 + i);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(s.ControlValue(c), 44 + c);   // CLE ... DQS
  for (int c = 7; c < 13; ++c) EXPECT_EQ(s.ControlValue(c), 44 + c);  // CE2# ... R/B4# on 51-56
  EXPECT_STREQ(s.ioLabel, "I/O [B11:B4]");
  EXPECT_STREQ(s.partName, "Hynix - HY27SF081G2A");
  EXPECT_STREQ(s.tdqsqText, "tDQSQ : ---");
  EXPECT_EQ(s.slotA, 0);
  EXPECT_EQ(s.byteWidth, 1);
  EXPECT_EQ(s.header.threshold, 1234);
  EXPECT_EQ(s.reserved6, 77);

  // The widget's mask takes any non-zero byte width as x8; the record's only 1.
  for (int i = 8; i < 16; ++i) s.ioChannel[i] = i - 8;
  for (int width : {0, 1, 2}) {
    s.byteWidth = width;
    const bool same = XRN_ChannelWidget::NandChannelMask(s) == s.NandChannelMask();
    EXPECT_EQ(same, width == 0 || width == 1) << width;
  }
  s.byteWidth = 1;
  XRN_ChannelWidget::GetNandDefaultSettings(&s);
  EXPECT_EQ(XRN_ChannelWidget::NandChannelMask(s), ((quint64(1) << 57) - 1) & ~((quint64(1) << 36) - 1));
}

TEST(XRN_ChannelWidget, ExpectedSlotProbes) {
  struct Case {
    int id;
    bool defaultProbe;
    int source;
    bool secondaryOn;
    int secondaryIndex;
    int emmcSource, sdSource;
    bool nandOnSlot;
    int a, b;
  } cases[] = {
      {310, false, 1, false, 0, 0, 0, false, 0, 1},        {310, true, 2, false, 0, 0, 0, false, -1, 1},
      {310, false, 2, false, 0, 0, 0, false, -1, 0},       {340, true, 1, false, 0, 0, 0, false, -1, 4},
      {340, false, 1, false, 0, 0, 0, false, 0, 3},        {330, false, 2, false, 0, 0, 0, false, -1, 3},
      {2000, false, 0, false, 0, 0, 0, false, -1, 9},      {860, false, 0, false, 0, 0, 0, false, -1, 10},
      {0x210044C, true, 0, false, 0, 0, 0, false, -1, 12}, {320, true, 0, false, 0, 0, 0, false, -1, 2},
      {320, false, 0, true, 0, 2, 0, false, 0, 1},         {320, false, 1, false, 0, 0, 0, true, -1, 2},
      {320, false, 0, true, 1, 1, 2, true, 0, 2},          {320, true, 0, true, 2, 0, 0, false, -1, 2},
      {320, false, 2, false, 0, 0, 0, true, -1, 2},        {999, true, 0, true, 0, 0, 0, true, -1, -1},
  };
  for (const Case& c : cases) {
    int out[4] = {7, 7, 7, 7};
    XRN_ChannelWidget::ExpectedSlotProbes(c.id, c.defaultProbe, c.source, c.secondaryOn, c.secondaryIndex,
                                          c.emmcSource, c.sdSource, out, c.nandOnSlot);
    EXPECT_EQ(out[0], c.a) << c.id << " source " << c.source;
    EXPECT_EQ(out[1], c.b) << c.id << " source " << c.source;
    EXPECT_EQ(out[2], -1);
    EXPECT_EQ(out[3], -1);
  }
}

TEST(XRN_ChannelWidget, ThresholdsFollowTheChosenRecords) {
  XRN_ChannelWidget w;
  w.SetProbeType(2, QStringLiteral("Custom NAND"));
  PASignalMap sd;
  std::memset(&sd, 0, sizeof sd);
  sd.Init();
  w.SetSdSecondaryMap(sd, 1);
  w.SetEmmcSecondaryMap(sd, 2);
  for (int index : {0, 1, 2}) {
    w.SetLaMode(true, index);
    w.SetProbeThreshold(qint16(1000 + index));
  }
  for (int index : {0, 1, 2}) {
    w.SetLaMode(true, index);
    EXPECT_EQ(w.GetProbeThreshold(), 1000 + index) << index;
  }
  PASignalMap out;
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(w.GetSdSecondaryMap(&out), 1);
  w.SetSdSecondaryMap(sd, 0);
  EXPECT_EQ(w.GetSdSecondaryMap(&out), 0);
  EXPECT_EQ(out.map[0], 50);
  EXPECT_EQ(w.GetSdSecondaryMask(), (quint64(1) << 48) | (quint64(1) << 49) | (quint64(1) << 50) |
                                        (quint64(1) << 51) | (quint64(1) << 52) | (quint64(1) << 53));

  XRN_ChannelWidget emmc;
  emmc.SetProbeType(1, QStringLiteral("Custom eMMC"));
  emmc.SetLaMode(true, 0);
  emmc.SetProbeThreshold(1800);
  emmc.SetLaMode(true, 1);
  emmc.SetProbeThreshold(2500);
  PACustChSettings nand;
  emmc.GetPaChannelMap(&nand);
  EXPECT_EQ(nand.header.threshold, 1800);
  PAChannelMap io;
  emmc.GetLaChannelMap(&io);
  EXPECT_EQ(io.header.threshold, 2500);
}

TEST(XRN_ChannelWidget, AcceptedCustomDialogReplacesThePrimaryWiring) {
  XRN_ChannelWidget w;
  w.SetProbeType(1, QStringLiteral("Custom eMMC"));
  qint16 map[27];
  std::fill(std::begin(map), std::end(map), qint16(255));
  w.SetChannelMap(map, PAChannelSet::kSlotA);
  w.SetDefaultChannel(false, false);
  QSignalSpy ok(&w, &XRN_ChannelWidget::sig_CustDlgClickOK);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<cPACustContainer*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* page = qobject_cast<cPACustLA*>(dialog->CurrentPage());
    ASSERT_NE(page, nullptr);
    for (QPushButton* b : page->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Set CLK/CMD")) QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(w, "m_PACustBtn"), Qt::LeftButton);
  EXPECT_EQ(ok.count(), 1);
  EXPECT_EQ(w.PrimarySet().source, PAChannelSet::kSlotA);
  EXPECT_EQ(Child<QPushButton>(w, "m_PACustBtn")->text(), QStringLiteral("Ch[A0] Ch[A0] "));

  // A cancelled dialog changes nothing.
  ClickInNextModal("cancelButton");
  QTest::mouseClick(Child<QPushButton>(w, "m_PACustBtn"), Qt::LeftButton);
  EXPECT_EQ(ok.count(), 1);
}

TEST(XRN_ChannelWidget, OwningPageIsToldOfAcceptedCustomChannels) {
  OwnerPage owner;
  auto* w = new XRN_ChannelWidget(&owner);
  w->SetProbeType(4, QStringLiteral("Custom SD"));
  w->SetDefaultChannel(false, false);
  ClickInNextModal("okButton");
  QTest::mouseClick(Child<QPushButton>(*w, "m_PACustBtn"), Qt::LeftButton);
  EXPECT_EQ(owner.told, 1);
  EXPECT_EQ(w->PrimarySet().source, PAChannelSet::kProbe);
  EXPECT_EQ(Child<QPushButton>(*w, "m_PACustBtn")->text(), QStringLiteral("SD Channel"));
}

TEST(XRN_ChannelWidget, InformationViewKeepsTheWiringInForce) {
  XRN_ChannelWidget w;
  w.SetProbeType(1, QStringLiteral("Custom eMMC"));
  w.ShowInfoButton();
  qint16 map[27];
  std::fill(std::begin(map), std::end(map), qint16(255));
  map[0] = 4;
  w.SetChannelMap(map, PAChannelSet::kSlotA);
  w.SetDefaultChannel(false, false);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<cPACustContainer*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(qobject_cast<cPACustMMC*>(dialog->CurrentPage()), nullptr);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(w, "m_InfoBtn"), Qt::LeftButton);
  qint16 got[27];
  EXPECT_EQ(w.GetChannelMap(got), PAChannelSet::kSlotA);
  EXPECT_EQ(got[0], 4);
}

TEST(XRN_ChannelWidget, AcceptedIoDialogReplacesTheIoChannels) {
  XRN_ChannelWidget w;
  w.SetProbeType(1, QStringLiteral("Custom eMMC"));
  w.SetSampleRate(500000000);
  w.SetLaMode(true, 1);
  auto* button = Child<QPushButton>(w, "m_LA_Decode_2Btn");
  EXPECT_EQ(button->text(), QStringLiteral("Ch[A0] Ch[A1] "));
  ClickInNextModal("m_ClearAll");
  ClickInNextModal("bnOK");
  QTest::mouseClick(button, Qt::LeftButton);
  PAChannelMap io;
  w.GetLaChannelMap(&io);
  for (qint16 channel : io.map) EXPECT_EQ(channel, 255);
  EXPECT_EQ(w.GetLaChannelMask(), 0u);
  EXPECT_EQ(button->text(), QStringLiteral("..."));
}

TEST(XRN_ChannelWidget, DetectionThreadRunsIdleUntilStopped) {
  {
    XRN_ChannelWidget w;
    QTRY_VERIFY_WITH_TIMEOUT(w.DetectionThread()->IsRunning(), 5000);
  }  // the destructor stops and joins it
  cDetectProbe thread;
  thread.start();
  QTRY_VERIFY_WITH_TIMEOUT(thread.IsRunning(), 5000);
  thread.Stop();
  EXPECT_TRUE(thread.wait(60000));
  EXPECT_FALSE(thread.IsRunning());
  // A stop that comes before the thread has started still ends it.
  cDetectProbe early;
  early.Stop();
  early.start();
  EXPECT_TRUE(early.wait(60000));
}
