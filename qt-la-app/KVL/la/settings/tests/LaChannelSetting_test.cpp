#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <vector>

#include "la/settings/LaChannelSetting.h"
#include "la/waveform/WaveformArea.h"

namespace {

struct Record {
  CHINFO rec{};
  Record(int type, std::vector<int> channels) {
    rec.type = type;
    rec.decoderIndex = -1;
    std::strcpy(rec.name, "LBL");
    rec.SetChannels(channels.data(), int(channels.size()));
  }
  ~Record() { rec.FreeChannels(); }
};

// Every notification, copied as the waveform area copies it.
struct Sent {
  std::vector<int> types;
  std::vector<std::vector<int>> channels;
  std::vector<qint64> scales;
  void Connect(LaChannelSetting* p) {
    QObject::connect(p, &LaChannelSetting::sig_OnChInfoChanged, p, [this](LPCHINFO r) {
      types.push_back(r->type);
      channels.emplace_back(r->channels, r->channels + r->channelCount);
      scales.push_back(r->analogScale);
    });
  }
};

QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = FindAction(a->menu(), text)) return inner;
  }
  return nullptr;
}

// Answers the next input dialog with text (or cancels it with an empty text).
void AnswerInputDialog(const QString& text) {
  QTimer::singleShot(0, [text] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("edInput")->setText(text);
    QTest::mouseClick(dialog->findChild<QPushButton*>("bnOK"), Qt::LeftButton);
  });
}

TEST(LaChannelSetting, ChannelNamesFollowLettersPodBAndNumbers) {
  Record r(CHINFO::kChannel, {35});
  struct Case {
    bool podB, numbered;
    int channel;
    const char* name;
  } cases[] = {
      {false, false, 35, "B3"}, {true, false, 3, "B3"}, {false, true, 35, "35"}, {false, true, 3, "3"}};
  for (const Case& c : cases) {
    LaChannelSetting p(&r.rec, nullptr, 64, 2, c.podB, c.numbered, nullptr);
    EXPECT_EQ(p.ChannelName(c.channel), c.name);
  }
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  EXPECT_EQ(p.findChild<QPushButton*>("bnSignalChannel")->text(), "B3");
}

TEST(LaChannelSetting, ExternalOscilloscopeChannelGetsOneVoltPerDivision) {
  Record r(CHINFO::kChannel, {2});
  auto* p = new LaChannelSetting(&r.rec, nullptr, 64, 2, false, false, nullptr);
  Sent sent;
  sent.Connect(p);
  p->show();
  QAction* ext = FindAction(p->findChild<QPushButton*>("bnSignalChannel")->menu(), "EXT DSO CH 1");
  ASSERT_NE(ext, nullptr);
  ext->trigger();
  ASSERT_EQ(sent.types.size(), 1u);
  EXPECT_EQ(sent.types[0], CHINFO::kDso);
  EXPECT_EQ(sent.channels[0], std::vector<int>{4096});
  EXPECT_EQ(sent.scales[0], 1000000);
  EXPECT_TRUE(p->findChild<QWidget*>("wdDSOCtrl")->isVisible());
  EXPECT_EQ(r.rec.channels[0], 2) << "the caller's record is not written";
  p->on_ForceClose();
  delete p;
}

TEST(LaChannelSetting, VoltsPerDivisionStepsAroundACustomValueAndStopAtTheEnds) {
  Record r(CHINFO::kDso, {4096});
  r.rec.analogScale = 5000000000;
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  p.on_bnVDivL_clicked();
  EXPECT_EQ(p.Working().analogScale, 5000000000);
  QAction* custom = FindAction(p.findChild<QPushButton*>("bnVoltDiv")->menu(), "Customize...");
  ASSERT_NE(custom, nullptr);
  AnswerInputDialog("3mV");
  custom->trigger();
  EXPECT_EQ(p.Working().analogScale, 3000);
  p.on_bnVDivL_clicked();
  EXPECT_EQ(p.Working().analogScale, 5000);
  AnswerInputDialog("3mV");
  custom->trigger();
  p.on_bnVDivS_clicked();
  EXPECT_EQ(p.Working().analogScale, 2000);
  p.on_bnVDivS_clicked();
  p.on_bnVDivS_clicked();
  EXPECT_EQ(p.Working().analogScale, 1000);
}

TEST(LaChannelSetting, CustomOffsetIsStoredInTenthsAndShownWithItsSign) {
  Record r(CHINFO::kDso, {4096});
  r.rec.analogScale = 1000000;
  r.rec.analogOffset = 25;
  LaChannelSetting opened(&r.rec, nullptr, 64, 2, false, false, nullptr);
  EXPECT_EQ(opened.findChild<QPushButton*>("bnVoltOfs")->text(), "2.50 Div");
  r.rec.analogOffset = 0;
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  QAction* custom = FindAction(p.findChild<QPushButton*>("bnVoltOfs")->menu(), "Customize...");
  AnswerInputDialog("2.57");
  custom->trigger();
  EXPECT_EQ(p.Working().analogOffset, 25);
  EXPECT_EQ(p.findChild<QPushButton*>("bnVoltOfs")->text(), "+2.50 Div");
}

TEST(LaChannelSetting, SignalToGroupAndBackWrapsAtTheChannelCount) {
  Record r(CHINFO::kChannel, {60});
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  p.show();
  Sent sent;
  sent.Connect(&p);
  p.findChild<QRadioButton*>("raParaBus")->click();
  ASSERT_FALSE(sent.channels.empty());
  EXPECT_EQ(sent.types.back(), CHINFO::kBus);
  EXPECT_EQ(sent.channels.back(), (std::vector<int>{60, 61, 62, 63, 0, 1, 2, 3}));
  auto* raSignal = p.findChild<QRadioButton*>("raSignal");
  ASSERT_TRUE(raSignal->isEnabled());
  raSignal->click();
  EXPECT_TRUE(raSignal->isChecked());
  EXPECT_EQ(sent.types.back(), CHINFO::kChannel);
  EXPECT_EQ(sent.channels.back(), std::vector<int>{60});
  EXPECT_EQ(r.rec.channelCount, 1) << "the working copy owns its own list";
}

TEST(LaChannelSetting, DecodeLabelWithoutDecodersBecomesAGroupInTheCopyOnly) {
  Record r(CHINFO::kProtocol, {0, 1});
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  EXPECT_EQ(p.Working().type, CHINFO::kBus);
  EXPECT_EQ(r.rec.type, CHINFO::kProtocol);
  EXPECT_TRUE(p.findChild<QRadioButton*>("raParaBus")->isChecked());
  EXPECT_FALSE(p.findChild<QRadioButton*>("raDecode")->isEnabled());
}

TEST(LaChannelSetting, NameEditShortensLongUtf8AndRestoresAnEmptyName) {
  Record r(CHINFO::kChannel, {0});
  LaChannelSetting p(&r.rec, nullptr, 64, 2, false, false, nullptr);
  Sent sent;
  sent.Connect(&p);
  auto* edit = p.findChild<QLineEdit*>("enLabelName");
  edit->setText(QString(20, QChar(0x00E9)));  // 40 bytes in UTF-8
  p.onLabelNameChanged();
  EXPECT_EQ(QByteArray(p.Working().name).size(), 30);
  EXPECT_EQ(sent.types.size(), 1u);
  p.onLabelNameChanged();
  EXPECT_EQ(sent.types.size(), 1u) << "an unchanged name sends nothing";
  edit->clear();
  p.onLabelNameChanged();
  EXPECT_EQ(edit->text(), QString(15, QChar(0x00E9)));
}

TEST(LaChannelSetting, EscKeepsEarlierChangesWithoutAFinalNotificationWhileAClosedPopupSendsOnceMore) {
  Record r(CHINFO::kChannel, {0});
  {
    QPointer<LaChannelSetting> p = new LaChannelSetting(&r.rec, nullptr, 64, 2, false, false, nullptr);
    Sent sent;
    sent.Connect(p);
    p->show();
    FindAction(p->findChild<QPushButton*>("bnValueType")->menu(), "Bin")->trigger();
    ASSERT_EQ(sent.types.size(), 1u);
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_EQ(sent.types.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
  }
  {
    QPointer<LaChannelSetting> p = new LaChannelSetting(&r.rec, nullptr, 64, 2, false, false, nullptr);
    Sent sent;
    sent.Connect(p);
    p->show();
    p->close();
    EXPECT_EQ(sent.types.size(), 1u);
    delete p.data();
  }
}

TEST(LaChannelSetting, AreaOpensThePopupOnALabelClickAndAppliesItsChanges) {
  WaveformArea area(1, 64, 2);
  area.resize(900, 500);
  area.show();
  area.AddChannelLabel("CH0", 0);
  area.AddChannelLabel("CH1", 1);
  area.RecalcLayout(true);
  const QRect panel = area.Layout().labelPanel;
  QTest::mouseClick(&area, Qt::LeftButton, {},
                    QPoint(panel.left() + 10, area.RowTop(1) + area.Label(1)->height / 2));
  auto* popup = area.findChild<LaChannelSetting*>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->findChild<QLineEdit*>("enLabelName")->text(), "CH1");
  FindAction(popup->findChild<QPushButton*>("bnSignalChannel")->menu(), "A5")->trigger();
  EXPECT_EQ(area.Label(1)->channels[0], 5);
  emit area.sig_CloseChSetting();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(area.findChild<LaChannelSetting*>(), nullptr);
}

}  // namespace
