// The measurement report model, its combo-box editors and the User Info
// dialog, driven as the page drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/pagefile/zQDataStream.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaMeasReport_Description.h"
#include "la/reports/LaMeasRptItemDelegate.h"
#include "la/reports/tests/ReportFixtures.h"

namespace {

// Channel 0 toggles on every record, channel 1 every other record.
std::vector<quint32> Clock(int n) {
  std::vector<quint32> records;
  for (int i = 0; i < n; ++i) records.push_back(quint32(i & 1) | quint32((i >> 1) & 1) << 1);
  return records;
}

class MeasReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    labels.Add("CLK", CHINFO::kChannel, {0});
    labels.Add("DAT", CHINFO::kChannel, {1});
    labels.Add("BUS", CHINFO::kBus, {0, 1});
    cursors.SetDefaults();
    store = MakeStore(Clock(101));
    model.SetWaveSource(labels.data(), labels.count(), &cursors);
    model.SetDataStore(store.get(), nullptr);
  }
  void SetType(int row, int type) { model.setData(model.index(row, 0), type, Qt::EditRole); }
  QString Text(int row, int column) { return model.index(row, column).data().toString(); }
  bool Compute() {
    model.StartCalcThread();
    return QTest::qWaitFor([&] { return !model.IsBusy(); }, 10000);
  }

  LabelTable labels;
  CURSOR_INFO cursors;
  std::unique_ptr<WfmDataStore> store;
  LaMeasReport model;
};

// Answers the next modal description dialog: types text and clicks OK, or
// clicks Cancel.
void AnswerDescription(const QString& text, bool accept) {
  QTimer::singleShot(0, [text, accept] {
    auto* dialog = qobject_cast<LaMeasReport_Description*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("edUserInfo")->setText(text);
    auto* box = dialog->findChild<QDialogButtonBox*>("bnOKCancel");
    QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
  });
}

}  // namespace

TEST_F(MeasReportTest, TableHasABlankLastRowAndTypesTakeTheFirstLabels) {
  EXPECT_EQ(model.rowCount(), 201);
  EXPECT_EQ(model.columnCount(), 10);
  EXPECT_EQ(model.flags(model.index(200, 0)), Qt::NoItemFlags);
  EXPECT_FALSE(model.index(200, 0).data().isValid());
  EXPECT_EQ(model.index(200, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  EXPECT_EQ(Text(0, 0), "Click to Add...");
  EXPECT_EQ(model.flags(model.index(0, 1)), Qt::NoItemFlags);
  QSignalSpy enabled(&model, &LaMeasReport::sig_UserInfoEnable);
  SetType(0, 11);
  EXPECT_EQ(enabled.count(), 1);
  EXPECT_EQ(Text(0, 0), "Ch to Ch Rise Delay");
  EXPECT_EQ(Text(0, 1), "CLK");
  EXPECT_EQ(Text(0, 2), "DAT");
  EXPECT_EQ(Text(0, 3), "Begin");
  EXPECT_EQ(Text(0, 4), "End");
  EXPECT_EQ(Text(0, 5), "Analyzing...");
  EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  // A bus member shows its channel; a name no label has is grey.
  model.setData(model.index(0, 1), 2 | (1 << 16), Qt::EditRole);
  EXPECT_EQ(Text(0, 1), "BUS (Ch 1)");
  EXPECT_TRUE(model.IsRefreshPending());
}

TEST_F(MeasReportTest, ComputesRowsCachesResultsAndKeepsThemAcrossUserInfoEdits) {
  SetType(0, 3);  // Edge Count of CLK over the whole capture
  SetType(1, 1);  // Period Time
  ASSERT_TRUE(Compute());
  EXPECT_TRUE(model.ResultReady(0));
  EXPECT_EQ(Text(0, 8), "100");
  EXPECT_EQ(Text(0, 5), "---");
  EXPECT_EQ(Text(1, 5), model.index(1, 5).data(LaMeasReport::kPlainRole).toString());
  EXPECT_TRUE(model.index(1, 5).data(LaMeasReport::kTimeRole).isValid());
  EXPECT_EQ(model.index(1, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

  QSignalSpy changed(&model, &LaMeasReport::sig_UserInfoBtnChange);
  AnswerDescription("clock edges", true);
  model.EditUserInfo(0, QString());
  EXPECT_EQ(model.UserInfoText(0), "clock edges");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(model.ResultReady(0));
  AnswerDescription("discarded", false);
  model.EditUserInfo(0, QString());
  EXPECT_EQ(model.UserInfoText(0), "clock edges");

  // Editing the row itself drops its result and its text.
  model.setData(model.index(0, 3), 1, Qt::EditRole);
  EXPECT_FALSE(model.ResultReady(0));
  EXPECT_EQ(model.UserInfoText(0), " ");
  EXPECT_TRUE(model.ResultReady(1));
}

TEST_F(MeasReportTest, FromAfterToSwapsTheRange) {
  cursors.time[0] = 80000;  // A
  cursors.time[1] = 20000;  // B
  SetType(0, 3);
  model.setData(model.index(0, 3), 1, Qt::EditRole);  // From cursor A
  model.setData(model.index(0, 4), 2, Qt::EditRole);  // To cursor B
  EXPECT_EQ(Text(0, 3), "Cursor A");
  EXPECT_EQ(Text(0, 4), "Cursor B");
  ASSERT_TRUE(Compute());
  // Edges from 20 ns (on a sample, counted) to 80 ns.
  EXPECT_EQ(Text(0, 8), "61");
  // A cursor move drops the row's result.
  model.InvalidateCursorRows();
  EXPECT_FALSE(model.ResultReady(0));
}

TEST_F(MeasReportTest, AStoppedComputationDoesNotEndTheNextOne) {
  SetType(0, 3);
  model.StartCalcThread();
  model.RefreshOrStop(true);
  EXPECT_FALSE(model.IsBusy());
  // The next one starts before the stopped one has reported.
  ASSERT_TRUE(Compute());
  EXPECT_EQ(Text(0, 8), "100");
}

TEST_F(MeasReportTest, CsvExportHas201LinesJoinedByCrLf) {
  SetType(0, 3);
  ASSERT_TRUE(Compute());
  QTemporaryDir dir;
  const QString path = dir.filePath("m.csv");
  double progress = 0;
  ASSERT_TRUE(model.SaveCsv(path, &progress));
  EXPECT_EQ(model.SaveStatusWord(), 0);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const QList<QByteArray> lines = bytes.split('\n');
  EXPECT_EQ(lines.size(), 201);
  EXPECT_FALSE(bytes.endsWith("\n"));
  EXPECT_EQ(bytes.count("\r\n"), 200);
  EXPECT_TRUE(lines[0].startsWith("Measurement Type,Label Name A,Label Name B,From,To,Minimum"));
  EXPECT_EQ(lines[1], "Edge Count,CLK,,Begin,End,---,---,---,100,\r");
  EXPECT_EQ(lines[2], ",,,,,,,,,\r");
  EXPECT_NEAR(progress, 1.0, 1e-9);
  EXPECT_FALSE(model.SaveCsv(dir.filePath("no/such/dir/m.csv"), nullptr));
  EXPECT_EQ(model.SaveStatusWord(), 1);
}

namespace {

QByteArray Block(qint32 word, int rows, int width, bool userInfo) {
  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  out << word << qint32(rows);
  for (int i = 0; i < rows; ++i) {
    QByteArray row(width, '\0');
    MeasReportRow r;
    r.Clear();
    r.SetType(i % 15 + 1);
    r.SetFrom(i % 3);
    r.SetName(0, QString("L%1").arg(i));
    std::memcpy(row.data(), r.bytes, MeasReportRow::kEditedBytes);
    row[84] = 1;  // the legacy row's result byte
    out.writeRawData(row.constData(), width);
  }
  if (userInfo) {
    out << qint32(rows);
    for (int i = 0; i < rows; ++i) out << QString("note %1").arg(i);
  }
  out << qint32(0x7E57);  // what the page writes next
  out.Close();
  return bytes;
}

}  // namespace

TEST_F(MeasReportTest, PageBlocksOfEveryFormatLoadAndTheCurrentOneRoundTrips) {
  struct Case {
    qint32 word;
    int rows;
    int width;
    bool userInfo;
  };
  const Case cases[] = {{LaMeasReport::kFormatLegacy, 12, 88, false},
                        {LaMeasReport::kFormatNoUserInfo, 12, 136, false},
                        {LaMeasReport::kFormat, 12, 136, true},
                        {LaMeasReport::kFormat, 250, 136, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    SCOPED_TRACE(c.rows);
    QByteArray bytes = Block(c.word, c.rows, c.width, c.userInfo);
    LaMeasReport loaded;
    zQDataStream in(&bytes, QIODevice::ReadOnly);
    loaded.LoadFromStream(&in);
    if (loaded.FormatWord() == LaMeasReport::kFormat) loaded.LoadUserInfo(&in);
    qint32 next = 0;
    in >> next;
    EXPECT_EQ(next, 0x7E57);  // the block was read whole, extra rows included
    const int kept = qMin(c.rows, 200);
    EXPECT_EQ(loaded.rowCount(), kept + 1);
    EXPECT_EQ(loaded.Row(5).Type(), 6);
    EXPECT_EQ(loaded.Row(5).From(), 2);
    EXPECT_EQ(loaded.Row(5).Name(0), "L5");
    EXPECT_FALSE(loaded.Row(5).Cached());
    EXPECT_EQ(loaded.UserInfoText(5), c.userInfo ? "note 5" : " ");
  }
  // A block cut short or with a negative count loads what is there and
  // never reads past the stream.
  for (const QByteArray& bad : {Block(LaMeasReport::kFormat, 12, 136, true).left(8 + 5 * 136 + 40),
                                Block(LaMeasReport::kFormat, -3, 136, false)}) {
    QByteArray bytes = bad;
    LaMeasReport loaded;
    zQDataStream in(&bytes, QIODevice::ReadOnly);
    loaded.LoadFromStream(&in);
    loaded.LoadUserInfo(&in);
    EXPECT_LE(loaded.rowCount(), 6);
  }
  // Save and load again: the same bytes.
  SetType(3, 9);
  QByteArray first;
  {
    zQDataStream out(&first, QIODevice::WriteOnly);
    model.SaveToStream(&out);
    out.Close();
  }
  LaMeasReport again;
  zQDataStream in(&first, QIODevice::ReadOnly);
  again.LoadFromStream(&in);
  again.LoadUserInfo(&in);
  QByteArray second;
  {
    zQDataStream out(&second, QIODevice::WriteOnly);
    again.SaveToStream(&out);
    out.Close();
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(again.Row(3).Type(), 9);
}

TEST_F(MeasReportTest, EditorOpensItsListAtOnceAndOnePickWritesAndCloses) {
  QTableView view;
  view.setModel(&model);
  view.setItemDelegate(model.Delegate());
  view.resize(900, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  SetType(0, 3);
  view.edit(model.index(0, 1));
  auto* combo = view.findChild<QComboBox*>("cbMeasEditor");
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
  EXPECT_EQ(combo->currentText(), "CLK");
  // Labels offered: CLK, DAT and one item per member of BUS.
  EXPECT_EQ(combo->count(), 4);
  QPointer<QComboBox> guard(combo);
  combo->setCurrentIndex(1);
  EXPECT_EQ(Text(0, 1), "DAT");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }));

  // A label that vanished from the page matches no item: the first stays.
  ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
  MeasReportRow& row = const_cast<MeasReportRow&>(model.Row(0));
  row.SetName(0, "GONE");
  EXPECT_EQ(model.index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  view.edit(model.index(0, 1));
  combo = view.findChild<QComboBox*>("cbMeasEditor");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 0);
  view.close();
}
