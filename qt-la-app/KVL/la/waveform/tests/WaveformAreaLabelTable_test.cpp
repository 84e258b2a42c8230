// The label table of an LA page's area: the rows the add operations make,
// unique names, the row limit, deleting rows with a selected report, the
// channel-mapping options, and the rows made from packed label data and
// from the channel-setting popup's edits.
#include "core/EnvSettings.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"
#include "widgets/HintMsgWidget.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QString RowName(WaveformArea* area, int row) { return QString::fromUtf8(area->Label(row)->name); }

std::vector<int> RowChannels(WaveformArea* area, int row) {
  const CHINFO* c = area->Label(row);
  return std::vector<int>(c->channels, c->channels + c->channelCount);
}

class WaveformAreaLabelTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(16); }
  void Make(int channels) {
    area = std::make_unique<WaveformArea>(1, channels, 4);
    area->SetPageLink(&link);
    area->resize(1000, 600);
    area->RecalcLayout(true);
  }
  // Decoders "I2C" (2 channels) and "PAR8" (8 channels).
  void InstallDecoders() {
    DecoderCatalogue catalogue;
    catalogue.pluginNames << "I2C"
                          << "PAR8";
    catalogue.displayNames << "I2C"
                           << "Parallel 8";
    catalogue.libraryPaths << "/plugins/I2C.so"
                           << "/plugins/PAR8.so";
    catalogue.createHandler = []() { return new FakeWaveformDecoder; };
    catalogue.channelCount = [](const QString& path) { return path.contains("PAR8") ? 8 : 2; };
    area->SetDecoderCatalogue(catalogue);
  }

  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
};

TEST_F(WaveformAreaLabelTableTest, DefaultLabelsTakeTheNextChannelAndWrapAtTheLast) {
  for (int k = 0; k < 4; ++k) area->onAddDefaultLabel(true);
  ASSERT_TRUE(area->onAddDefaultLabel(true));
  EXPECT_EQ(RowChannels(area.get(), 4), std::vector<int>{4});
  EXPECT_EQ(RowName(area.get(), 4), "CH-04");
  ASSERT_TRUE(area->onAddSpecifiedLabel(15, "LAST"));
  EXPECT_TRUE(area->onAddDefaultLabel(true));
  EXPECT_EQ(RowChannels(area.get(), 6), std::vector<int>{0});
}

TEST_F(WaveformAreaLabelTableTest, EqualNamesTakeNumberedSuffixes) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"CLK", "CLK"}, {"CLK", "CLK(1)"}, {"CLK", "CLK(2)"}, {"CLK(3)", "CLK(3)"}, {"CLK(1)", "CLK(4)"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(area->onAddSpecifiedLabel(0, c.name));
    EXPECT_EQ(RowName(area.get(), area->LabelCount() - 1), c.expected) << c.name;
  }
}

TEST_F(WaveformAreaLabelTableTest, ABusFromTheLastChannelsWrapsAndIsNamedByItsEnds) {
  Make(32);
  area->onAddSpecifiedLabel(29, "X");
  ASSERT_TRUE(area->onAddDefaultParallelBus(true));
  EXPECT_EQ(RowChannels(area.get(), 1), std::vector<int>({30, 31, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(RowName(area.get(), 1), "Bus_[A5:A30]");
  EXPECT_TRUE(area->IsLabelExpandable(1));
}

TEST_F(WaveformAreaLabelTableTest, AProtocolRowIsSizedForItsDecodersChannels) {
  ASSERT_TRUE(WriteEnvSetting(0, 20));
  InstallDecoders();
  ASSERT_TRUE(area->onAddDefaultProtocol("Parallel 8"));
  EXPECT_EQ(area->Label(0)->height, 180);  // max(20, 40) x 9 / 2
  EXPECT_EQ(RowName(area.get(), 0), "BUS_Parallel 8");
  EXPECT_FALSE(area->onAddDefaultProtocol("not installed"));
  WriteEnvSetting(0, 45);
}

TEST_F(WaveformAreaLabelTableTest, The251stLabelIsRefused) {
  for (int k = 0; k < 250; ++k) ASSERT_TRUE(area->onAddDefaultLabel(false)) << k;
  EXPECT_FALSE(area->onAddDefaultLabel(true));
  EXPECT_FALSE(area->onAddDefaultParallelBus(true));
  EXPECT_FALSE(area->onAddSpecifiedLabel(3, "X"));
  EXPECT_EQ(area->LabelCount(), 250);
}

TEST_F(WaveformAreaLabelTableTest, DeletingRowsKeepsTheSelectedReportOnItsRow) {
  InstallDecoders();
  link.maxRate = 100000000;
  area->onAddDefaultLabel(true);
  ASSERT_TRUE(area->onAddDefaultProtocol("I2C"));
  area->onAddDefaultLabel(true);
  area->SelectDecodeReport(area->ReportName(1));
  ASSERT_EQ(area->SelectedReport(), 1);
  // No row goes while a decode runs.
  ASSERT_TRUE(area->IsDecodeRunning());
  area->onDelLabel(0);
  EXPECT_EQ(area->LabelCount(), 3);
  area->onForceStopDecode();
  ASSERT_FALSE(area->IsDecodeRunning());
  area->onDelLabel(0);
  EXPECT_EQ(area->SelectedReport(), 0) << "an earlier row moves it down";
  QSignalSpy reports(area.get(), &WaveformArea::sig_UpdateDecodeReport);
  area->onDelLabel(0);
  EXPECT_EQ(area->SelectedReport(), -1);
  ASSERT_GE(reports.count(), 1);
  EXPECT_EQ(reports.at(0).at(0).toString(), "BUS_I2C(I2C)");

  area->SelectLabels({});
  area->onDelLabelOptionClicked(1);
  EXPECT_EQ(area->LabelCount(), 1) << "nothing selected, nothing deleted";
  area->onDelLabelOptionClicked(2);
  EXPECT_EQ(area->LabelCount(), 0);
}

TEST_F(WaveformAreaLabelTableTest, PodBMappingShiftsTheChannelsAndHidesTheOldCapture) {
  QWidget window;
  window.setAccessibleName("KVLMainWindow");
  area->setParent(&window);
  area->onAddSpecifiedLabel(33, "B1");
  std::vector<int> bus{40, 41};
  area->AddBusLabel("BUS", bus, 0);
  area->onUpdatePodBMapping(true, false);
  EXPECT_EQ(RowChannels(area.get(), 0), std::vector<int>{1});
  EXPECT_EQ(RowChannels(area.get(), 1), std::vector<int>({8, 9}));
  bool shown = false;
  for (HintMsgWidget* hint : window.findChildren<HintMsgWidget*>())
    for (QLabel* label : hint->findChildren<QLabel*>())
      shown = shown || label->text() == "Channel mapping option changed, hiding preious captured waveform!";
  EXPECT_TRUE(shown);
  area->onUpdatePodBMapping(false, false);
  EXPECT_EQ(RowChannels(area.get(), 0), std::vector<int>{33});
  area->setParent(nullptr);
}

TEST_F(WaveformAreaLabelTableTest, MappingPortsMarkTheirChannelRows) {
  for (int k = 0; k < 4; ++k) area->onAddDefaultLabel(false);
  area->onUpdateMappingPort(true, {"P1", "P2"}, 1);
  std::vector<bool> marked;
  for (int r = 0; r < 4; ++r) marked.push_back(area->Label(r)->flags & CHINFO::kFlagMappedPort);
  EXPECT_EQ(marked, std::vector<bool>({false, true, true, false}));
  area->onUpdateMappingPort(false, {}, 0);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(area->Label(r)->flags & CHINFO::kFlagMappedPort);
}

// Packed label data as a protocol page sends it.
QByteArray Packed(quint8 flags, const std::vector<quint8>& channels, const QByteArray& decoder,
                  const QStringList& names, bool withDecoder) {
  QByteArray data;
  data.append(char(flags));
  data.append(char(channels.size()));
  for (quint8 c : channels) data.append(char(c));
  if (withDecoder) {
    data.append(char(decoder.size()));
    data.append(decoder);
  }
  for (const QString& n : names) {
    data.append(char(n.size()));
    data.append(n.toUtf8());
  }
  if (withDecoder) data.append(QByteArray(392, '\0'));
  return data;
}

TEST_F(WaveformAreaLabelTableTest, PackedLabelDataReplacesTheRows) {
  InstallDecoders();
  area->onAddDefaultLabel(true);
  QByteArray one = Packed(0, {3, 5}, "I2C", {"SCL", "SDA"}, true);
  area->onLabelChanged(reinterpret_cast<quint8*>(one.data()));
  ASSERT_EQ(area->LabelCount(), 3);
  EXPECT_EQ(RowName(area.get(), 0), "Decode");
  EXPECT_EQ(area->Label(0)->type, CHINFO::kProtocol);
  EXPECT_EQ(RowChannels(area.get(), 0), std::vector<int>({3, 5}));
  EXPECT_EQ(area->Label(0)->decoderIndex, 0);
  EXPECT_EQ(RowName(area.get(), 1), "SCL");
  EXPECT_EQ(RowChannels(area.get(), 2), std::vector<int>{5});

  // Mapping mode lowers channels from 32 on; presets "LA" and "Bus".
  QByteArray two = Packed(2, {40, 20}, QByteArray(), {"HI", "LO"}, false);
  DecodeDataSetting presets[2];
  std::memset(presets, 0, sizeof presets);
  presets[0].channelCount = 4;
  for (int k = 0; k < 6; ++k) presets[0].channelEntries[k] = qint16(10 + k);
  presets[1].channelCount = 1;
  presets[1].channelEntries[0] = 7;
  const char* decoders[] = {"Bus", "LA"};
  const char* displays[] = {"DATA", "STROBE"};
  area->onLabelChangedEx(reinterpret_cast<quint8*>(two.data()), 2, presets, decoders, displays, false);
  ASSERT_EQ(area->LabelCount(), 4);
  EXPECT_EQ(area->Label(0)->type, CHINFO::kBus);
  EXPECT_EQ(RowChannels(area.get(), 0), std::vector<int>({10, 11, 12, 13}));
  EXPECT_EQ(RowName(area.get(), 1), "STROBE");
  EXPECT_EQ(RowChannels(area.get(), 1), std::vector<int>{7});
  EXPECT_EQ(RowChannels(area.get(), 2), std::vector<int>{8});
  EXPECT_EQ(RowChannels(area.get(), 3), std::vector<int>{20});
  EXPECT_EQ(RowName(area.get(), 3), "LO");
}

TEST_F(WaveformAreaLabelTableTest, EditsSendOnlyWhatChanged) {
  InstallDecoders();
  link.maxRate = 100000000;
  ASSERT_TRUE(area->onAddDefaultProtocol("I2C"));
  QSignalSpy labels(area.get(), &WaveformArea::sig_DecodeLabelUpdate);
  QSignalSpy reports(area.get(), &WaveformArea::sig_UpdateDecodeReport);
  CHINFO edited;
  std::memset(static_cast<void*>(&edited), 0, sizeof edited);
  edited.Assign(area->Label(0));
  area->onLabelUpdate(&edited);
  EXPECT_EQ(labels.count(), 0);
  EXPECT_EQ(reports.count(), 0);

  edited.SetName("SENSOR");
  area->onLabelUpdate(&edited);
  ASSERT_EQ(labels.count(), 1);
  EXPECT_TRUE(labels.at(0).at(0).toBool());
  EXPECT_EQ(reports.count(), 0);
  EXPECT_EQ(RowName(area.get(), 0), "SENSOR");
  edited.FreeChannels();
}

}  // namespace
