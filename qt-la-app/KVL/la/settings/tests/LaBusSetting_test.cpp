#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "la/settings/LaBusSetting.h"

namespace {

// A bus record that owns its list for the test's lifetime.
struct BusRecord {
  CHINFO rec{};
  explicit BusRecord(const std::vector<int>& channels = {}, quint32 flags = 0) {
    rec.type = CHINFO::kBus;
    rec.SetChannels(channels.data(), int(channels.size()));
    rec.flags = qint32(flags);
  }
  ~BusRecord() { rec.FreeChannels(); }
};

std::vector<int> Channels(const LaBusSetting& d) {
  std::vector<int> out;
  for (int i = d.SignalCount() - 1; i >= 0; --i) out.push_back(d.ChannelOf(i));
  return out;  // MSB first
}

// Picks a channel from the signal's own menu, as a click on it does.
void Pick(LaBusSetting& d, int signal, int channel) {
  for (QAction* pod : d.ChannelMenu(signal)->actions())
    for (QAction* a : pod->menu()->actions())
      if (a->data().toInt() == channel) {
        a->trigger();
        return;
      }
  FAIL() << "no menu entry for channel " << channel;
}

TEST(LaBusSetting, NewBusIsEightQuickChannelsWithOnlyTheMsbEnabled) {
  BusRecord r;
  LaBusSetting d(&r.rec, 64, 2, false);
  EXPECT_EQ(d.SignalCount(), 8);
  EXPECT_TRUE(d.IsQuick());
  EXPECT_EQ(Channels(d), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(d.ChannelButton(7)->text(), "A7");
  EXPECT_TRUE(d.ChannelButton(7)->isEnabled());
  EXPECT_FALSE(d.ChannelButton(6)->isEnabled());
}

struct SequenceCase {
  const char* name;
  std::vector<int> record;  // LSB first
  quint32 flags;
  int count;       // signals after add/delete
  int msbChannel;  // picked on the top signal
  std::vector<int> expectedMsbFirst;
};

TEST(LaBusSetting, QuickSequencesAndSwapsFollowTheTable) {
  const SequenceCase cases[] = {
      {"quick normal, MSB 3", {}, 0, 8, 3, {3, 2, 1, 0, 63, 62, 61, 60}},
      {"quick reversed, 4 signals, MSB 62", {0, 1, 2, 3}, LaBusSetting::kFlagReversed, 4, 62, {62, 63, 0, 1}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    BusRecord r(c.record, c.flags);
    LaBusSetting d(&r.rec, 64, 2, false);
    ASSERT_EQ(d.SignalCount(), c.count);
    Pick(d, c.count - 1, c.msbChannel);
    EXPECT_EQ(Channels(d), c.expectedMsbFirst);
  }
}

TEST(LaBusSetting, SwapReversesUserDefinedChannelsAndFlipsAQuickBus) {
  {
    BusRecord r({5, 9, 2}, LaBusSetting::kFlagUserDefined);
    LaBusSetting d(&r.rec, 64, 2, false);
    QTest::mouseClick(d.findChild<QToolButton*>("bnBusHLSwap"), Qt::LeftButton);
    EXPECT_EQ(d.ChannelOf(0), 2);
    EXPECT_EQ(d.ChannelOf(1), 9);
    EXPECT_EQ(d.ChannelOf(2), 5);
  }
  {
    BusRecord r;
    LaBusSetting d(&r.rec, 64, 2, false);
    auto* swap = d.findChild<QToolButton*>("bnBusHLSwap");
    QTest::mouseClick(swap, Qt::LeftButton);
    EXPECT_EQ(Channels(d), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QTest::mouseClick(swap, Qt::LeftButton);
    EXPECT_EQ(Channels(d), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  }
}

TEST(LaBusSetting, FlagWordC0OpensUserDefinedReversedAndOkKeepsOnlyTheTwoBits) {
  BusRecord r({10, 11, 12}, 0xC0 | CHINFO::kFlagExpanded);
  LaBusSetting d(&r.rec, 64, 2, false);
  EXPECT_FALSE(d.IsQuick());
  EXPECT_TRUE(d.IsReversed());
  EXPECT_TRUE(d.findChild<QRadioButton*>("raUserDefined")->isChecked());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(d.ChannelButton(i)->isEnabled());
  QTest::mouseClick(d.findChild<QPushButton*>("pbOK"), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(quint32(r.rec.flags), 0xC0u);
  ASSERT_EQ(r.rec.channelCount, 3);
  EXPECT_EQ(r.rec.channels[2], 12);
}

TEST(LaBusSetting, AddAndDeleteStopAtTheirBoundsAndCancelKeepsTheRecord) {
  BusRecord r({0, 1}, 0);
  LaBusSetting d(&r.rec, 64, 2, false);
  auto* del = d.findChild<QPushButton*>("bnDelSignal");
  auto* add = d.findChild<QPushButton*>("bnAddSignal");
  EXPECT_FALSE(del->isEnabled());
  d.on_bnDelSignal_clicked();
  EXPECT_EQ(d.SignalCount(), 2);
  for (int i = 0; i < 70; ++i) d.on_bnAddSignal_clicked();
  EXPECT_EQ(d.SignalCount(), 64);
  EXPECT_FALSE(add->isEnabled());
  QTest::mouseClick(d.findChild<QPushButton*>("pbCancel"), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(r.rec.channelCount, 2);
}

TEST(LaBusSetting, PodBOffsetOffersOnePodNamedB) {
  BusRecord r;
  LaBusSetting d(&r.rec, 64, 2, true);
  const QList<QAction*> pods = d.ChannelMenu(0)->actions();
  ASSERT_EQ(pods.size(), 1);
  EXPECT_EQ(pods[0]->text(), "Pod B");
  EXPECT_EQ(d.ChannelButton(0)->text(), "B0");
}

}  // namespace
