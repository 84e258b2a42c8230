#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

#include "WaitFor.h"
#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/framework/cCommonFilterDlg.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PAStatTree.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

// The filter widget a protocol hands the page: a check box that switches
// the view's filter (which hides odd rows in the test module) on.
class TestFilterWidget : public cCommonFilterDlg {
  Q_OBJECT
 public:
  TestFilterWidget(PAProtocolContext* context, int view) : context_(context), view_(view) {
    box = new QCheckBox(QStringLiteral("Hide odd rows"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    ConnectChildWidgets(this);
    ++created[view];
  }
  ~TestFilterWidget() override { --created[view_]; }
  void FilterApply() override {
    ++applies[view_];
    QByteArray blob(32768, '\0');
    const int n = context_->GetFilterData(blob.data(), blob.size(), view_);
    qToLittleEndian<qint32>(box->isChecked() ? 1 : 0, blob.data() + 4);
    if (n > 0) context_->SetFilterData(blob.constData(), view_);
    changed = 0;
  }
  void FilterClear() override {
    ++clears[view_];
    box->setChecked(false);
    changed = 0;
  }
  void FilterUpdate2UI() override { ++updates[view_]; }

  QCheckBox* box;
  static inline int created[2] = {};
  static inline int applies[2] = {};
  static inline int clears[2] = {};
  static inline int updates[2] = {};

 private:
  PAProtocolContext* context_;
  int view_;
};

QWidget* CreateFilterWidget(PAProtocolContext* c, int view) { return new TestFilterWidget(c, view); }

int CreateSingle(PAProtocolContext* c, int id) { return PATestModule::detail::Create(c, id) ? 1 : 0; }

const PAColumnDescriptor kNoTitleColumns[] = {
    {1, 2, "Timestamp", 220, 0},
    {6, 3, "", 60, 0},
    {1, 1, "Text", 100, 0},
    {0, 0, "", 0, 0},
};
const PAColumnDescriptor kHiddenColumns[] = {
    {1, 2, "Timestamp", 220, 0},
    {6, 3, "Value", 0, 0},
    {1, 1, "Text", 100, 0},
    {0, 0, "", 0, 0},
};

int CreateNoTitle(PAProtocolContext* c, int id) {
  const int views = PATestModule::detail::Create(c, id);
  c->ReplaceColumnTable(kNoTitleColumns, nullptr);
  return views ? 1 : 0;
}

int CreateHidden(PAProtocolContext* c, int id) {
  const int views = PATestModule::detail::Create(c, id);
  c->ReplaceColumnTable(kHiddenColumns, nullptr);
  return views ? 1 : 0;
}

// Statistics the tests set: the flat pre-order list of each view.
QList<PTC_STAT*> testStats[2];
QList<PTC_STAT*>* TestStatItems(PAProtocolContext*, int view) { return &testStats[view == 1 ? 1 : 0]; }

PTC_STAT* Stat(const char* name, int group, QList<int> values, int value2 = -1) {
  auto* s = new PTC_STAT;
  std::strncpy(s->name, name, sizeof s->name - 1);
  s->group = qint16(group);
  s->values = values;
  s->value1 = int(values.size());
  s->value2 = value2;
  return s;
}

PAProtocolDescriptor Described(int id, int (*create)(PAProtocolContext*, int) = nullptr) {
  PAProtocolDescriptor d = PATestModule::Descriptor(id);
  d.CreateFilterWidget = CreateFilterWidget;
  if (create) d.Create = create;
  return d;
}

const PAProtocolDescriptor kTable[] = {Described(600),
                                       Described(2000),
                                       Described(0x210041A),
                                       Described(610, CreateSingle),
                                       Described(620, CreateNoTitle),
                                       Described(630, CreateHidden),
                                       PAProtocolDescriptor{}};

// One LA decoder on channels 3/4 and 9/10.
int MakeDecoders(PAProtocolContext*, void* out, int length, const QString*, const QString*) {
  if (length < PALaDecoderRecord::kBytes) return 0;
  auto* record = static_cast<PALaDecoderRecord*>(out);
  record->SetByte(PALaDecoderRecord::kInUseAt, 1);
  const int channels[] = {3, 4, 9, 10};
  for (int k = 0; k < 4; ++k) record->SetSlot(k, channels[k]);
  return 1;
}

PAProtocolDescriptor WithDecoders(int id) {
  PAProtocolDescriptor d = Described(id);
  d.MakeLADecoders = MakeDecoders;
  return d;
}

const PAProtocolDescriptor kConvertTable[] = {WithDecoders(600), PAProtocolDescriptor{}};

PAProtocolDescriptor statsTable[] = {Described(600), Described(0x210060E), PAProtocolDescriptor{}};

class PAPageModels : public ::testing::Test {
 protected:
  void TearDown() override {
    page.reset();
    for (auto& list : testStats) cProtocolStat::FreeStatItems(list);
  }
  // A page of the protocol without a device; rows come from the tests.
  PASubWindow* Page(int protocolId, const PAProtocolDescriptor* table = kTable) {
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, table);
    page->ProtocolId = uint(protocolId);
    EXPECT_TRUE(page->SelectContextProtocol());
    page->RebuildResultWindows();
    page->SetModel();
    page->resize(852, 635);
    return page.get();
  }
  // Rows as the decoder engine appends them.
  void AddRows(int table, int n) {
    for (int i = 0; i < n; ++i) {
      PAReportRecord row;
      row.timeStamp = quint64(i) * 1000;
      row.cells[0] = QVariant(quint64(i));
      row.cells[1] = QStringLiteral("rec %1").arg(i);
      page->AddRecord(table, row);
    }
  }
  int ShownRows(int table) { return page->TableView(table)->model()->rowCount(); }
  QTreeWidget* Nav() { return page->Form()->navTreeWidget; }
  QTreeWidget* StatTree() { return page->Form()->statTreeWidget; }

  std::unique_ptr<PASubWindow> page;
};

}  // namespace

TEST_F(PAPageModels, OneTableMakesOneFilterWidgetAndShowsItsListInBothViews) {
  const int before[2] = {TestFilterWidget::applies[0], TestFilterWidget::applies[1]};
  Page(610);
  EXPECT_TRUE(page->IsSingleTable());
  ASSERT_NE(page->FilterWidget(0), nullptr);
  EXPECT_EQ(page->FilterWidget(1), nullptr);
  EXPECT_EQ(page->Form()->saFilterWidget->widget(), page->FilterWidget(0));
  EXPECT_EQ(page->DataModel(1)->ReportList(), page->ReportList(0)) << "both views show table 0's rows";
  EXPECT_EQ(page->TableView(1)->columnWidth(0), 220) << "table 0's widths in both views";
  EXPECT_EQ(page->TableView(1)->columnWidth(3), 120);
  QTest::mouseClick(page->Form()->m_FilterApply, Qt::LeftButton);
  EXPECT_EQ(TestFilterWidget::applies[0], before[0] + 1);
  EXPECT_EQ(TestFilterWidget::applies[1], before[1]) << "no widget 1, no call to it";
  // A protocol change makes the widgets again; none is left behind.
  page->ProtocolId = 600;
  ASSERT_TRUE(page->SelectContextProtocol());
  page->SetModel();
  EXPECT_EQ(TestFilterWidget::created[0], 1);
  EXPECT_EQ(TestFilterWidget::created[1], 1);
  EXPECT_NE(page->DataModel(1)->ReportList(), page->ReportList(0));
}

TEST_F(PAPageModels, ApplyLetsTheWidgetStoreItsFilterFirstAndClearShowsEveryRowAgain) {
  Page(600);
  AddRows(0, 40);
  page->RefreshTables();
  ASSERT_EQ(ShownRows(0), 40);
  auto* widget = static_cast<TestFilterWidget*>(page->FilterWidget(0));
  widget->box->setChecked(true);
  page->UpdateStatusBar();
  EXPECT_TRUE(page->Form()->m_FilterApply->isEnabled()) << "pending edits enable Apply";
  QSignalSpy dataChange(page.get(), &PASubWindow::sig_DataChange);
  QTest::mouseClick(page->Form()->m_FilterApply, Qt::LeftButton);
  EXPECT_TRUE(page->AnyFilterEnabled());
  EXPECT_FALSE(page->FilterModel(0)->IsPassThrough());
  // The page's once-a-second check shows the rows the worker decided.
  EXPECT_TRUE(WaitFor([&] {
    page->RefreshTables();
    page->UpdateStatusBar();
    return ShownRows(0) == 20;
  }));
  EXPECT_EQ(page->TableView(0)->model()->index(1, 1).data().toString().trimmed(), QStringLiteral("02"));
  page->UpdateStatusBar();
  EXPECT_FALSE(page->Form()->m_FilterApply->isEnabled());

  QTest::mouseClick(page->Form()->m_FilterClear, Qt::LeftButton);
  EXPECT_FALSE(widget->box->isChecked()) << "the widget resets after the page's clear";
  EXPECT_FALSE(page->AnyFilterEnabled());
  EXPECT_TRUE(page->FilterModel(0)->IsPassThrough());
  EXPECT_EQ(dataChange.count(), 1);
  page->RefreshTables();
  EXPECT_EQ(ShownRows(0), 40);
}

TEST_F(PAPageModels, AClearWithoutAnEnabledFilterTouchesOnlyTheActions) {
  Page(600);
  AddRows(0, 4);
  page->RefreshTables();
  for (int k = 0; k < PASubWindow::kResultKinds; ++k)
    for (cRecordList* window : page->ResultWindows(k)) window->SetRowCount(3);
  QSignalSpy dataChange(page.get(), &PASubWindow::sig_DataChange);
  const int clears = TestFilterWidget::clears[0];
  QTest::mouseClick(page->Form()->m_FilterClear, Qt::LeftButton);
  EXPECT_EQ(dataChange.count(), 0);
  for (int k = 0; k < PASubWindow::kResultKinds; ++k)
    for (cRecordList* window : page->ResultWindows(k)) EXPECT_EQ(window->RowCount(), 3) << k;
  EXPECT_TRUE(page->FilterModel(0)->IsPassThrough());
  EXPECT_EQ(TestFilterWidget::clears[0], clears + 1) << "the widget still resets its inputs";
  EXPECT_TRUE(page->IsPcapSaveEnabled());
}

TEST_F(PAPageModels, PcapSaveFollowsTheRowsOfTheTableThatHoldsPackets) {
  Page(0x210041A);
  EXPECT_TRUE(page->ArePaActionsVisible());
  EXPECT_EQ(page->CurrentTable(), 0);
  AddRows(0, 5);
  page->RefreshTables();
  EXPECT_FALSE(page->IsPcapSaveEnabled()) << "table 0's rows do not count";
  AddRows(1, 1);
  page->RefreshTables();
  EXPECT_TRUE(page->IsPcapSaveEnabled()) << "table 1 holds the packets, even while table 0 is current";

  Page(600);
  EXPECT_FALSE(page->IsPcapSaveEnabled());
  AddRows(0, 1);
  page->RefreshTables();
  EXPECT_TRUE(page->IsPcapSaveEnabled());
}

TEST_F(PAPageModels, SearchFieldsListTheTitledColumnsUpToTheFirstWithoutTitle) {
  Page(600);
  EXPECT_EQ(page->SearchFields(), (QStringList{"Search All Field  ", "Value", "Text", "Data"}));
  Page(620);
  EXPECT_EQ(page->SearchFields(), QStringList{"Search All Field  "});
  Page(630);
  EXPECT_EQ(page->SearchFields(), (QStringList{"Search All Field  ", "Text"}))
      << "a hidden column is left out";
  EXPECT_TRUE(page->TableView(0)->isColumnHidden(1));
}

TEST_F(PAPageModels, TheCurrentTableHasTheBlueHeaderAndStopsFollowing) {
  Page(2000);
  page->SetCurrentTable(1);
  EXPECT_EQ(page->CurrentTable(), 1);
  EXPECT_TRUE(page->TableView(1)->horizontalHeader()->styleSheet().contains("rgb(0, 0, 220)"));
  EXPECT_TRUE(page->TableView(0)->horizontalHeader()->styleSheet().isEmpty());
  EXPECT_FALSE(page->IsFollowingLatest(1));
  // Moving the scroll bar by hand stops the follow; releasing it at the end
  // follows again.
  AddRows(1, 500);
  page->RefreshTables();
  page->TableView(1)->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  emit page->TableView(1)->verticalScrollBar()->sliderPressed();
  EXPECT_FALSE(page->DataModel(1)->liveUpdates);
  emit page->TableView(1)->verticalScrollBar()->sliderReleased();
  EXPECT_TRUE(page->DataModel(1)->liveUpdates);
  EXPECT_TRUE(page->IsFollowingLatest(1));
}

TEST_F(PAPageModels, ResultListsTakeTheColumnsOfTheirTable) {
  Page(2000);
  page->RefreshResultListColumns();
  cRecordList* search0 = page->ResultWindows(0).value(0);
  cRecordList* search1 = page->ResultWindows(0).value(1);
  ASSERT_TRUE(search0 && search1);
  EXPECT_EQ(search0->ColumnCount(), 3);
  EXPECT_EQ(search0->ColumnTitle(1), QStringLiteral("Value"));
  EXPECT_EQ(search0->ColumnTitle(2), QStringLiteral("Text"));
  EXPECT_EQ(search1->ColumnCount(), 2);
  EXPECT_EQ(search1->ColumnTitle(1), QStringLiteral("Count"));
}

TEST_F(PAPageModels, StatusBarCountsTheShownPacketsAndTheLostOnes) {
  Page(600);
  page->UpdateStatusBar();
  EXPECT_EQ(page->PacketLabel()->text(), QStringLiteral("Packet:---")) << "no device";
  EXPECT_TRUE(page->PacketLabel()->styleSheet().contains("rgb(255, 204, 153)"));
  page->SlotNumber[0] = 0;
  page->AppendMarkerRow(QStringLiteral("Capture Started"), quint64(-1));
  AddRows(0, 7);
  page->AppendMarkerRow(QStringLiteral("Capture Stopped"), quint64(-1));
  page->OnDataLost(2);
  page->UpdateStatusBar();
  // Nine rows: two markers, two lost.
  EXPECT_EQ(page->DisplayRowCount(), 5);
  EXPECT_EQ(page->PacketLabel()->text(), QStringLiteral("Packet: 5 (E:2)"));
  EXPECT_TRUE(page->PacketLabel()->styleSheet().contains("rgb(204, 255, 204)"));
  EXPECT_TRUE(page->HasRowsShown());
  EXPECT_EQ(page->RowTotal(), 9);
  EXPECT_EQ(page->TimeLabel()->text(), QStringLiteral("00:00:00"));
  EXPECT_FALSE(page->DeviceBar()->isVisible());
  page->SlotNumber[0] = 32;
}

TEST_F(PAPageModels, MarkerRowsShowTheirTextInTheLastColumnOfEveryShownTable) {
  Page(2000);
  page->AppendMarkerRow(QStringLiteral("Capture Started"), quint64(-1));
  for (int t = 0; t < 2; ++t) {
    QAbstractItemModel* model = page->TableView(t)->model();
    ASSERT_EQ(model->rowCount(), 1) << t;
    EXPECT_EQ(model->index(0, model->columnCount() - 1).data().toString(),
              QStringLiteral("*** Capture Started"));
  }
  EXPECT_TRUE(page->IsContentChanged());
}

TEST_F(PAPageModels, StatisticsTreesShowTheSnapshotAndARangeCountsItsRows) {
  statsTable[0].GetStatItems = TestStatItems;
  Page(600, statsTable);
  testStats[0] = {Stat("Reads", 1, {0, 1, 2, 3, 4, 5}, 12), Stat("Short", 0, {1, 3}),
                  Stat("Writes", 0, {6, 7})};
  testStats[0][0]->children =
      new QList<PTC_STAT*>{Stat("Addr 0x50", 0, {0, 2, 4}), Stat("Addr 0x51", 0, {1})};
  EXPECT_EQ(page->UpdateStatistics(), nullptr) << "no rows yet";
  page->AppendMarkerRow(QStringLiteral("Capture Started"), quint64(-1));
  AddRows(0, 8);
  page->AppendMarkerRow(QStringLiteral("Capture Stopped"), quint64(-1));
  page->RefreshTables();
  ASSERT_EQ(Nav()->topLevelItemCount(), 2);
  EXPECT_EQ(Nav()->headerItem()->text(1), QStringLiteral("Txns"));
  EXPECT_EQ(Nav()->headerItem()->text(2), QStringLiteral("Bytes"));
  QTreeWidgetItem* reads = Nav()->topLevelItem(0);
  EXPECT_EQ(reads->text(1), QStringLiteral("6"));
  EXPECT_EQ(reads->text(2), QStringLiteral("12"));
  ASSERT_EQ(reads->childCount(), 1);
  EXPECT_EQ(reads->child(0)->text(0), QStringLiteral("Short"));
  EXPECT_EQ(reads->child(0)->text(2), QString()) << "a negative value has no text";
  EXPECT_EQ(PAStatTree::IndexOf(Nav()->topLevelItem(1)), 2);
  EXPECT_EQ(PAStatTree::TagOf(Nav()->topLevelItem(1)), -1);

  // Selecting an item shows its children in the statistics tree.
  Nav()->setCurrentItem(reads);
  ASSERT_EQ(StatTree()->topLevelItemCount(), 2);
  EXPECT_EQ(StatTree()->topLevelItem(0)->text(1), QStringLiteral("3"));
  EXPECT_EQ(PAStatTree::TagOf(StatTree()->topLevelItem(0)), 0);
  ASSERT_NE(page->CurrentStatItem(), nullptr);

  // New counts only change the texts: the selected item stays.
  testStats[0][0]->value1 = 60;
  page->RefreshTables();
  EXPECT_EQ(Nav()->topLevelItem(0), reads);
  EXPECT_EQ(reads->text(1), QStringLiteral("60"));
  EXPECT_TRUE(reads->isSelected());

  // The range (2, n) counts report rows 2 to n, the shown rows.
  const int n = page->DisplayRowCount();
  ASSERT_EQ(n, 8);
  QTest::mouseClick(page->Form()->enableRangeCheckBox, Qt::LeftButton);
  EXPECT_EQ(page->Form()->rangeStartEdit->text(), QStringLiteral("2"));
  EXPECT_EQ(page->Form()->rangeEndEdit->text(), QStringLiteral("8"));
  EXPECT_EQ(page->RangeStart(), 2);
  EXPECT_EQ(page->RangeEnd(), 8);
  // Rows r with 2 <= r + 1 <= 8.
  EXPECT_EQ(Nav()->topLevelItem(0)->text(1), QStringLiteral("5"));
  EXPECT_EQ(Nav()->topLevelItem(0)->text(2), QString());
  EXPECT_EQ(Nav()->topLevelItem(0)->child(0)->text(1), QStringLiteral("2"));
  EXPECT_EQ(Nav()->topLevelItem(1)->text(1), QStringLiteral("2"));
  EXPECT_EQ(StatTree()->topLevelItem(0)->text(1), QStringLiteral("2"));

  // Typed ranges: text that is not a number, or an end before the start,
  // leaves the range.
  page->Form()->rangeStartEdit->setText(QStringLiteral("3"));
  page->Form()->rangeEndEdit->setText(QStringLiteral("x"));
  page->onRangeEditApply();
  EXPECT_EQ(page->RangeStart(), 2);
  page->Form()->rangeEndEdit->setText(QStringLiteral("2"));
  page->onRangeEditApply();
  EXPECT_EQ(page->RangeEnd(), 8);
  page->Form()->rangeEndEdit->setText(QStringLiteral("6"));
  QTest::keyClick(page->Form()->rangeEndEdit, Qt::Key_Return);
  EXPECT_EQ(page->RangeStart(), 3);
  EXPECT_EQ(page->RangeEnd(), 6);
  EXPECT_EQ(Nav()->topLevelItem(0)->text(1), QStringLiteral("4"));

  QTest::mouseClick(page->Form()->enableRangeCheckBox, Qt::LeftButton);
  EXPECT_EQ(page->RangeStart(), 0);
  EXPECT_TRUE(page->Form()->rangeStartEdit->text().isEmpty());
  EXPECT_EQ(Nav()->topLevelItem(0)->text(1), QStringLiteral("60"));

  // An empty statistics list clears both trees.
  cProtocolStat::FreeStatItems(testStats[0]);
  page->RefreshTables();
  EXPECT_EQ(Nav()->topLevelItemCount(), 0);
  EXPECT_EQ(StatTree()->topLevelItemCount(), 0);
}

TEST_F(PAPageModels, FrameProtocolsCountFramesAndErrors) {
  statsTable[1].GetStatItems = TestStatItems;
  Page(0x210060E, statsTable);
  testStats[1] = {Stat("Frames", 0, {0})};
  testStats[0] = {Stat("Frames", 0, {0})};
  AddRows(0, 2);
  page->UpdateStatistics();
  EXPECT_EQ(Nav()->headerItem()->text(1), QStringLiteral("Frame"));
  EXPECT_EQ(Nav()->headerItem()->text(2), QStringLiteral("Error"));
  page->SetCurrentTable(1);
  page->UpdateStatistics();
  EXPECT_EQ(Nav()->headerItem()->text(1), QStringLiteral("SubFrame"));
  EXPECT_EQ(page->StatisticsResultTable(), 1) << "the statistics list counts in the current table";
}

TEST_F(PAPageModels, ConversionToAnLaPageTakesTheSettingsAndTheFirstDecodersChannelPairs) {
  Page(600, kConvertTable);
  auto* record = static_cast<quint8*>(page->Context()->GetParamArea());
  ASSERT_NE(record, nullptr);
  record[8] = 1;
  qToLittleEndian<qint16>(-7, record + 10);
  qToLittleEndian<quint64>(250000000, record + 16);
  qToLittleEndian<qint32>(12345, record + 24);
  int id = 0, value24 = 0;
  quint64 rate = 0;
  short pairs[128];
  bool flag8 = false;
  short value10 = 0;
  ASSERT_TRUE(page->GetConvertInfo(&id, &rate, &value24, pairs, &flag8, &value10));
  EXPECT_EQ(id, 600);
  EXPECT_EQ(rate, 250000000u);
  EXPECT_EQ(value24, 12345);
  EXPECT_TRUE(flag8);
  EXPECT_EQ(value10, -7);
  EXPECT_EQ(std::vector<short>(pairs, pairs + 6), (std::vector<short>{3, 4, 9, 10, -1, -1}));
  EXPECT_EQ(pairs[127], -1);
}

#include "PASubWindowModels_test.moc"
