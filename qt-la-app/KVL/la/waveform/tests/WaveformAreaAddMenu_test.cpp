// The label column's add menu and delete button of an LA page's area, driven
// through the real menu actions and buttons, with a decoder catalogue of
// fake decoders.
#include "ModalDriver.h"
#include "ProtocolMenu.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"
#include "widgets/ProtocolPickerWidget.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QAction* EntryWithData(QMenu* menu, const QVariant& data) {
  for (QAction* a : menu->actions()) {
    if (!a->menu() && a->data() == data) return a;
  }
  return nullptr;
}

QString RowName(WaveformArea* area, int row) { return QString::fromUtf8(area->Label(row)->name); }

std::vector<int> RowChannels(WaveformArea* area, int row) {
  const CHINFO* c = area->Label(row);
  return std::vector<int>(c->channels, c->channels + c->channelCount);
}

// Decoders "I2C" (2 channels), "UART(RS232)" (1) and "Parallel 8" (8).
DecoderCatalogue FakeCatalogue(std::vector<FakeWaveformDecoder*>* made) {
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "I2C"
                        << "UART"
                        << "PAR8";
  catalogue.displayNames << "I2C"
                         << "UART(RS232)"
                         << "Parallel 8";
  catalogue.libraryPaths << "/plugins/I2C.so"
                         << "/plugins/UART.so"
                         << "/plugins/PAR8.so";
  catalogue.createHandler = [made]() {
    auto* d = new FakeWaveformDecoder;
    made->push_back(d);
    return d;
  };
  catalogue.channelCount = [](const QString& path) {
    return path.contains("I2C") ? 2 : path.contains("PAR8") ? 8 : 1;
  };
  return catalogue;
}

class WaveformAreaAddMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area = std::make_unique<WaveformArea>(1, 16, 4);
    area->SetPageLink(&link);
    area->resize(1000, 600);
    area->RecalcLayout(true);
    menu = area->AddMenu();
  }

  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
  QMenu* menu = nullptr;
  std::vector<FakeWaveformDecoder*> decoders;
};

TEST(WaveformAreaAddMenuEntries, LabelCountsGoUpToTheChannelCountAndAtMost64) {
  struct Case {
    int channels;
    std::vector<int> counts;
  };
  const Case cases[] = {{3, {1, 2}}, {16, {1, 2, 4, 8, 16}}, {128, {1, 2, 4, 8, 16, 32, 64}}};
  for (const Case& c : cases) {
    WaveformArea area(1, c.channels, 4);
    std::vector<int> counts;
    QStringList texts;
    for (QAction* a : area.AddMenu()->actions()) {
      const int id = a->data().toInt();
      if (!a->menu() && id >= 1 && id <= 64) {
        counts.push_back(id);
        texts << a->text();
      }
    }
    EXPECT_EQ(counts, c.counts) << c.channels << " channels";
    EXPECT_EQ(texts.first(), "Add Label x 1");
    EXPECT_TRUE(EntryWithData(area.AddMenu(), 20480)) << "Add Parallel Bus";
    EXPECT_TRUE(EntryWithData(area.AddMenu(), 1280)) << "Import from CSV";
  }
  // A protocol page has decode buttons instead of the add menu.
  WaveformArea protocolPage(2, 16, 4);
  EXPECT_EQ(protocolPage.AddMenu(), nullptr);
  EXPECT_EQ(protocolPage.findChild<QPushButton*>("bnAddLabel"), nullptr);
}

TEST_F(WaveformAreaAddMenuTest, TheProtocolSubmenuFollowsTheInstalledDecoders) {
  EXPECT_EQ(ProtocolSubmenu(menu), nullptr) << "no decoders, no protocol entry";
  area->SetDecoderCatalogue(FakeCatalogue(&decoders));
  QMenu* protocols = ProtocolSubmenu(menu);
  ASSERT_NE(protocols, nullptr);
  auto* picker = protocols->findChild<ProtocolPickerWidget*>();
  ASSERT_NE(picker, nullptr);
  // The whole list follows the recent protocols' section and its empty
  // separator row, when there is one.
  QStringList names;
  for (int i = 0; i < picker->List()->count(); ++i) {
    const QListWidgetItem* item = picker->List()->item(i);
    const QString name = item->data(ProtocolPickerWidget::kNameRole).toString();
    if (!name.isEmpty())
      names << name;
    else if (item->text().isEmpty())
      names.clear();
  }
  EXPECT_EQ(names, QStringList({"I2C", "UART(RS232)", "Parallel 8"}));
  // Between the bus entry and the CSV import.
  const QList<QAction*> actions = menu->actions();
  const int at = actions.indexOf(protocols->menuAction());
  EXPECT_EQ(actions.value(at - 1)->data().toInt(), 20480);
  EXPECT_EQ(actions.value(at + 1)->menu(), area->LabelSaveRecallMenu());
  EXPECT_EQ(actions.value(at + 2)->data().toInt(), 1280);

  area->SetDecoderCatalogue(DecoderCatalogue());
  EXPECT_EQ(ProtocolSubmenu(menu), nullptr);
}

TEST_F(WaveformAreaAddMenuTest, LabelAndBusEntriesAddRowsOnTheNextFreeChannels) {
  QSignalSpy masks(area.get(), &WaveformArea::sig_ChannelMaskUpdate_128);
  EntryWithData(menu, 4)->trigger();
  ASSERT_EQ(area->LabelCount(), 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(RowName(area.get(), r), QString::asprintf("CH-%02d", r));
    EXPECT_EQ(RowChannels(area.get(), r), std::vector<int>{r});
  }
  EXPECT_TRUE(area->IsLabelSelected(3));
  EXPECT_FALSE(area->IsLabelSelected(2));
  // The mask goes out with the last two additions only.
  EXPECT_EQ(masks.count(), 2);

  EntryWithData(menu, 20480)->trigger();
  ASSERT_EQ(area->LabelCount(), 5);
  EXPECT_EQ(area->Label(4)->type, CHINFO::kBus);
  EXPECT_EQ(RowName(area.get(), 4), "Bus_[A11:A4]");
  EXPECT_EQ(RowChannels(area.get(), 4), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(area->IsLabelSelected(4));
  EXPECT_FALSE(area->IsLabelSelected(3));

  // A bus that reaches past the last channel wraps to channel 0; the next
  // label after a row on the last channel starts again at 0.
  EntryWithData(menu, 2)->trigger();
  EXPECT_EQ(RowName(area.get(), 6), "CH-13");
  EntryWithData(menu, 20480)->trigger();
  EXPECT_EQ(RowChannels(area.get(), 7), (std::vector<int>{14, 15, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(RowName(area.get(), 7), "Bus_[A5:A14]");
  area->AddChannelLabel("last", 15);
  EntryWithData(menu, 1)->trigger();
  EXPECT_EQ(RowChannels(area.get(), 9), std::vector<int>{0});
  EXPECT_EQ(RowName(area.get(), 9), "CH-00(1)") << "names stay unique";
}

TEST_F(WaveformAreaAddMenuTest, PickedProtocolAddsADecodeRowSizedForItsChannels) {
  area->SetDecoderCatalogue(FakeCatalogue(&decoders));
  area->onAddDefaultLabel(false);
  const int h = qMax(area->Label(0)->height, 40);
  struct Case {
    QString picked;
    QString rowName;
    QString plugin;
    int height;
  };
  const Case cases[] = {{"I2C", "BUS_I2C", "I2C", h * 3},
                        {"UART(RS232)", "BUS_UART", "UART", h * 2},
                        {"Parallel 8", "BUS_Parallel 8", "PAR8", h * 9 / 2}};
  QSignalSpy labelUpdates(area.get(), &WaveformArea::sig_DecodeLabelUpdate);
  for (const Case& c : cases) {
    const int row = area->LabelCount();
    emit area->findChild<ProtocolPickerWidget*>()->sig_ProtocolSelected(c.picked);
    ASSERT_EQ(area->LabelCount(), row + 1) << c.picked.toStdString();
    const CHINFO* label = area->Label(row);
    EXPECT_EQ(label->type, CHINFO::kProtocol);
    EXPECT_EQ(QString::fromUtf8(label->name), c.rowName);
    EXPECT_EQ(QString::fromLatin1(label->decoderName), c.plugin);
    EXPECT_EQ(QString::fromLatin1(label->decoderDisplayName), c.picked);
    EXPECT_EQ(label->height, c.height);
    EXPECT_TRUE(label->flags & CHINFO::kFlagExpanded);
    EXPECT_TRUE(area->IsLabelSelected(row));
    // The row's decoder is bound to the picked plug-in and asked to start.
    auto* decoder = dynamic_cast<FakeWaveformDecoder*>(area->DecoderAt(row));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->starts, 1);
    EXPECT_EQ(FirstRecentProtocol({"I2C", "UART(RS232)", "Parallel 8"}), c.picked) << "the pick is the most recent";
  }
  EXPECT_EQ(labelUpdates.count(), 3);
  EXPECT_EQ(area->GetDecodeDisplayNames().size(), 3);

  // A name that is not installed adds nothing.
  EXPECT_FALSE(area->onAddDefaultProtocol("CAN"));
  EXPECT_EQ(area->LabelCount(), 4);
}

TEST_F(WaveformAreaAddMenuTest, NoRowIsAddedWhileCapturing) {
  area->SetDecoderCatalogue(FakeCatalogue(&decoders));
  area->RequestStopAndWait();  // a capture replaces the data
  ASSERT_TRUE(area->IsCapturing());
  EntryWithData(menu, 2)->trigger();
  EntryWithData(menu, 20480)->trigger();
  area->onProtocolPicked("I2C");
  EXPECT_EQ(area->LabelCount(), 0);
  area->ClearStopRequest();
  area->onProtocolPicked("I2C");
  EXPECT_EQ(area->LabelCount(), 1);
}

TEST_F(WaveformAreaAddMenuTest, DeleteButtonRemovesTheSelectedRowsOrAllAfterAsking) {
  EntryWithData(menu, 8)->trigger();
  area->SelectLabel(7, false);
  area->SelectLabel(2, true);
  area->SelectLabel(5, true);
  auto* del = area->findChild<QPushButton*>("bnDelLabel");
  ASSERT_NE(del, nullptr);

  QString asked;
  WhenModalShown([&](QWidget* box) {
    asked = box->windowTitle();
    FindButton(box, "No")->click();
  });
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(asked, "Warning");
  EXPECT_EQ(area->LabelCount(), 8) << "No keeps every row";

  ClickWhenModalShown("Yes");
  QTest::mouseClick(del, Qt::LeftButton);
  ASSERT_EQ(area->LabelCount(), 6);
  QStringList left;
  for (int r = 0; r < 6; ++r) left << RowName(area.get(), r);
  EXPECT_EQ(left, QStringList({"CH-00", "CH-01", "CH-03", "CH-04", "CH-06", "CH-07"}));

  ClickWhenModalShown("Yes");
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(area->LabelCount(), 0) << "nothing selected: every row";
}

}  // namespace

namespace {

TEST_F(WaveformAreaAddMenuTest, QuickEnvironmentRowsReplaceOrAppend) {
  area->SetDecoderCatalogue(FakeCatalogue(&decoders));
  area->AddChannelLabel("KEEP", 9);
  ASSERT_TRUE(area->ApplyQuickEnvironment(QString(), 0, nullptr, false));
  EXPECT_EQ(area->LabelCount(), 5) << "four channel rows appended";
  ASSERT_TRUE(area->ApplyQuickEnvironment(QString(), 0, nullptr, true));
  EXPECT_EQ(area->LabelCount(), 4);
  EXPECT_NE(RowName(area.get(), 0), "KEEP");

  const int channels[] = {3, 5};
  ASSERT_TRUE(area->ApplyQuickEnvironment("I2C", 2, channels, true));
  ASSERT_EQ(area->LabelCount(), 3) << "the decoder row and one row per channel";
  EXPECT_EQ(area->Label(0)->type, CHINFO::kProtocol);
  EXPECT_EQ(RowChannels(area.get(), 0), (std::vector<int>{3, 5}));
  EXPECT_EQ(RowChannels(area.get(), 1), (std::vector<int>{3}));
  EXPECT_EQ(RowChannels(area.get(), 2), (std::vector<int>{5}));

  // An unknown decoder keeps the rows the page has.
  EXPECT_FALSE(area->ApplyQuickEnvironment("No Such Bus", 2, channels, true));
  EXPECT_EQ(area->LabelCount(), 3);
}

}  // namespace
