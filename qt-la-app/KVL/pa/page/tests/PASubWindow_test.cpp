#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZqLARunCodes.h"
#include "core/EnvSettings.h"
#include "device/DeviceApi.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PAOptionDiscovery.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"

namespace {

constexpr int kShowStatisticOnStartup = 26;

// The protocols of the test module the pages below can select.
const PAProtocolDescriptor kTable[] = {PATestModule::Descriptor(600), PATestModule::Descriptor(2000),
                                       PATestModule::Descriptor(310), PAProtocolDescriptor{}};

// The options a fake device lists in its main list: {id, name}; a failing
// entry is {-1, ...}.
struct ListedOption {
  int32_t id;
  const char* name;
};
std::vector<ListedOption>* listed = nullptr;

bool GetInfo(int32_t, int32_t item, void* buffer) {
  if (item == zqlarun::kInfoMainListCount) {
    *static_cast<int32_t*>(buffer) = int32_t(listed->size());
    return true;
  }
  if (item != zqlarun::kInfoMainListEntry) return false;
  auto* record = static_cast<uint8_t*>(buffer);
  const int32_t i = qFromLittleEndian<int32_t>(record);
  if (i < 0 || i >= int(listed->size()) || (*listed)[size_t(i)].id == -1) return false;
  std::strncpy(reinterpret_cast<char*>(record + 4), (*listed)[size_t(i)].name, 16);
  qToLittleEndian<int32_t>((*listed)[size_t(i)].id, record + 20);
  return true;
}

class DeviceOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    listed = &options;
    DeviceApi::Clear();
    DeviceApi::table.paGetInfo = GetInfo;
  }
  void TearDown() override {
    DeviceApi::Clear();
    listed = nullptr;
  }
  QList<std::pair<int, QString>> Query() {
    QList<std::pair<int, QString>> out;
    for (const auto& o : PAOptionDiscovery::QueryAnalyzerOptions(0)) out.append({o.id, o.name});
    return out;
  }
  std::vector<ListedOption> options;
};

TEST_F(DeviceOptions, ImpliedMctpOptionsFollowTheirBaseProtocols) {
  struct Case {
    std::vector<ListedOption> device;
    QList<std::pair<int, QString>> expected;
  };
  const Case cases[] = {
      {{{600, "I2C"}, {310, "eMMC"}}, {{600, "I2C"}, {310, "eMMC"}, {34604408, "MCTP over SMBus/I2C"}}},
      {{{34604408, "MCTP"}, {600, "I2C"}}, {{34604408, "MCTP over SMBus/I2C"}, {600, "I2C"}}},
      {{{820, "I3C"}, {600, "I2C"}},
       {{820, "I3C"}, {600, "I2C"}, {34604408, "MCTP over SMBus/I2C"}, {34604458, "MCTP over I3C"}}},
      {{{34604508, "Withdrawn"}, {310, "eMMC"}, {-1, "broken"}}, {{310, "eMMC"}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    options = c.device;
    EXPECT_EQ(Query(), c.expected) << c.device.size();
  }
}

TEST_F(DeviceOptions, AFailingCountQueryGivesNoOptions) {
  DeviceApi::table.paGetInfo = [](int32_t, int32_t, void*) { return false; };
  EXPECT_TRUE(Query().isEmpty());
}

TEST_F(DeviceOptions, ANewPageRequestsI2cAndFallsBackToTheFirstOption) {
  options = {{600, "I2C"}, {2000, "UFS"}};
  PASubWindow page(nullptr, VirtualSubWindow::KindPa, kTable);
  page.SlotNumber[0] = 0;
  EXPECT_EQ(page.ProtocolId, 600u);
  EXPECT_TRUE(page.InitPage());
  EXPECT_EQ(page.ProtocolId, 600u);
  ASSERT_NE(page.SettingStore(), nullptr);
  EXPECT_EQ(page.SettingStore()->count(), 3);
  EXPECT_EQ(page.SettingStore()->NameAt(2), "MCTP over SMBus/I2C");
  // The start-up defaults went into the stored record.
  const auto* record = static_cast<const uint8_t*>(page.SettingStore()->Find(600));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(qFromLittleEndian<quint16>(record + 10), 1600);
  EXPECT_EQ(qFromLittleEndian<qint32>(record + 296), 50);

  options = {{2000, "UFS"}, {310, "eMMC"}};
  PASubWindow other(nullptr, VirtualSubWindow::KindPa, kTable);
  other.SlotNumber[0] = 0;
  EXPECT_FALSE(other.InitPage());
  EXPECT_EQ(other.ProtocolId, 2000u);
  EXPECT_EQ(other.Context()->ProtocolId(), 2000);
  EXPECT_EQ(other.OperatingMode(), 0);
}

TEST(PASubWindowTitle, IsTheKindAndTheLastPartOfThePathWithAStarWhileChanged) {
  PASubWindow page(nullptr);
  page.SetFilePath("/home/user/captures/bus.KWF", 1);
  page.SetModified(false);
  EXPECT_EQ(page.WindowTitle(), "Protocol Analyzer-bus.KWF");
  page.SetModified(true);
  EXPECT_EQ(page.WindowTitle(), "Protocol Analyzer-bus.KWF*");
  // A backslash is part of a Linux file name.
  page.SetFilePath("/tmp/a\\b.KWF", 1);
  page.SetModified(false);
  EXPECT_EQ(page.WindowTitle(), "Protocol Analyzer-a\\b.KWF");
}

TEST(PASubWindowFirmware, WaveformModeFollowsTheFirmwareId) {
  struct Case {
    uint id;
    bool secondary;
    int mode;
  };
  const Case cases[] = {{2000, false, 2}, {2000, true, 0}, {3030, false, 2}, {320, true, 1},
                        {320, false, 0},  {600, false, 0}, {600, true, 0}};
  PASubWindow page(nullptr);
  for (const Case& c : cases) {
    page.SetFWID(c.id, c.secondary);
    EXPECT_EQ(page.WaveformMode(), c.mode) << c.id << " " << c.secondary;
    EXPECT_EQ(page.ProtocolId, c.id);
  }
  page.SetFWID(2000);
  EXPECT_EQ(page.WaveformMode(), 2);
}

class PASubWindowLayout : public ::testing::Test {
 protected:
  void TearDown() override { WriteEnvSetting(kShowStatisticOnStartup, 1); }
};

TEST_F(PASubWindowLayout, CarriesTheFormsWidgetsAndDocks) {
  PASubWindow page(nullptr);
  EXPECT_EQ(page.size(), QSize(852, 635));
  QMainWindow* frame = page.Frame();
  EXPECT_NE(page.findChild<QTableView*>("tableView"), nullptr);
  EXPECT_NE(page.findChild<QTableView*>("tableView_2"), nullptr);
  EXPECT_NE(page.findChild<QTextBrowser*>("detialEdit"), nullptr);
  EXPECT_NE(page.findChild<QTreeWidget*>("navTreeWidget"), nullptr);
  EXPECT_NE(page.findChild<QTreeWidget*>("statTreeWidget"), nullptr);
  EXPECT_NE(page.findChild<QScrollArea*>("saFilterWidget"), nullptr);
  EXPECT_EQ(page.findChild<QPushButton*>("m_FilterClear")->text(), "Clear");
  EXPECT_EQ(page.findChild<QPushButton*>("m_FilterApply")->text(), "Apply");
  const struct {
    const char* name;
    const char* title;
    Qt::DockWidgetArea area;
  } docks[] = {{"detailWidget", "Detail", Qt::RightDockWidgetArea},
               {"navigatorWidget", "Navigator", Qt::RightDockWidgetArea},
               {"waveWidget", "Waveform", Qt::BottomDockWidgetArea},
               {"filterWidget", "Hide Items", Qt::LeftDockWidgetArea}};
  for (const auto& d : docks) {
    auto* dock = page.findChild<QDockWidget*>(d.name);
    ASSERT_NE(dock, nullptr) << d.name;
    EXPECT_EQ(dock->windowTitle(), d.title);
    EXPECT_EQ(dock->parentWidget(), frame) << d.name;
  }
  const QList<QAction*> actions = page.ContextActions(0);
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[0]->text(), "Copy");
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[4]->text(), "Delele All Bookmarks");
  EXPECT_EQ(page.ContextActions(1)[4]->text(), "Delele All Bookmarks");
}

TEST_F(PASubWindowLayout, ALanguageChangeBringsBackTheFormTextsOfTheRangeRow) {
  PASubWindow page(nullptr);
  auto* box = page.findChild<QCheckBox*>("enableRangeCheckBox");
  auto* start = page.findChild<QLineEdit*>("rangeStartEdit");
  auto* end = page.findChild<QLineEdit*>("rangeEndEdit");
  EXPECT_EQ(box->text(), "Display range");
  EXPECT_EQ(start->placeholderText(), "start of line");
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&page, &change);
  EXPECT_EQ(box->text(), QString::fromUtf8("啟用範圍"));
  EXPECT_EQ(start->placeholderText(), "Start");
  EXPECT_EQ(end->placeholderText(), "End");
  EXPECT_EQ(page.ContextActions(0)[4]->text(), "Delele All Bookmarks");
}

TEST_F(PASubWindowLayout, StatisticOnStartupShowsOrHidesTheFourResultWindows) {
  for (int setting : {1, 0}) {
    ASSERT_TRUE(WriteEnvSetting(kShowStatisticOnStartup, setting));
    PASubWindow page(nullptr);
    for (int kind = 0; kind < PASubWindow::kResultKinds; ++kind) {
      ASSERT_EQ(page.ResultWindows(kind).size(), 1);
      cRecordList* window = page.ResultWindows(kind).first();
      EXPECT_EQ(window->windowTitle(), PASubWindow::ResultWindowTitle(kind));
      EXPECT_EQ(!window->isHidden(), setting == 1) << "kind " << kind << " setting " << setting;
    }
  }
}

TEST_F(PASubWindowLayout, ANewResultWindowTakesTheSmallestFreeId) {
  PASubWindow page(nullptr);
  cRecordList* one = page.CreateResultWindow(0);
  cRecordList* two = page.CreateResultWindow(0);
  EXPECT_EQ(one->Id(), 1);
  EXPECT_EQ(two->Id(), 2);
  delete one;
  ASSERT_EQ(page.ResultWindows(0).size(), 2);
  EXPECT_EQ(page.CreateResultWindow(0)->Id(), 1);
  EXPECT_EQ(page.CreateResultWindow(1)->Id(), 1);
}

TEST_F(PASubWindowLayout, TwoTableProtocolTitlesItsWindowsWithTheTableLabels) {
  PASubWindow page(nullptr, VirtualSubWindow::KindPa, kTable);
  page.ProtocolId = 2000;
  ASSERT_TRUE(page.SelectContextProtocol());
  EXPECT_EQ(page.TableCount(), 2);
  EXPECT_FALSE(page.IsSingleTable());
  page.RebuildResultWindows();
  EXPECT_EQ(page.TableLabel(0), "[UniPro]");
  EXPECT_EQ(page.TableLabel(1), "[UFS]");
  EXPECT_FALSE(page.findChild<QTableView*>("tableView_2")->isHidden());
  for (int kind : {0, 1, 3}) {
    ASSERT_EQ(page.ResultWindows(kind).size(), 2);
    const QString title = PASubWindow::ResultWindowTitle(kind);
    EXPECT_EQ(page.ResultWindows(kind)[0]->windowTitle(), title + " [UniPro]");
    EXPECT_EQ(page.ResultWindows(kind)[1]->windowTitle(), title + " [UFS]");
  }
  ASSERT_EQ(page.ResultWindows(2).size(), 1);
  EXPECT_EQ(page.ResultWindows(2)[0]->windowTitle(), "Statistics List");
}

TEST_F(PASubWindowLayout, AnUnknownProtocolChangesNothing) {
  PASubWindow page(nullptr, VirtualSubWindow::KindPa, kTable);
  EXPECT_FALSE(page.SelectProtocol(page.Context(), 999));
  EXPECT_EQ(page.TableCount(), 1);
  EXPECT_TRUE(page.IsSingleTable());
  EXPECT_TRUE(page.findChild<QTableView*>("tableView_2")->isHidden());
}

}  // namespace
