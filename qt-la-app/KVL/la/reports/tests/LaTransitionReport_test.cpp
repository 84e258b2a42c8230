// The transition report: its rows, cells, time modes, nearest-row lookup
// and its text and CSV exports.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/EnvSettings.h"
#include "decode/ReportRange.h"
#include "la/reports/LaTransitionReport.h"
#include "la/reports/tests/ReportFixtures.h"
#include "la/waveform/CURSOR_INFO.h"

namespace {

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteEnvSetting(LaTransitionReport::kTimestampOption, 0));
    labels.Add("A", CHINFO::kChannel, {0});
    labels.Add("B", CHINFO::kChannel, {1});
    labels.Add("BYTE", CHINFO::kBus, {8, 9, 10, 11, 12, 13, 14, 15}, 0);
    labels.Add("I2C", CHINFO::kProtocol, {});
  }
  void TearDown() override { WriteEnvSetting(LaTransitionReport::kTimestampOption, 1); }

  std::vector<qint64> Rows() const {
    std::vector<qint64> rows;
    for (qint64 r = 0; r < report.StoredRowCount(); ++r) rows.push_back(report.RowSample(r));
    return rows;
  }
  QByteArray Export(bool csv, quint32 options) {
    const QString path = dir.filePath(csv ? "t.csv" : "t.txt");
    ReportRange range;
    range.options = options;
    double progress = 0;
    EXPECT_TRUE(csv ? report.SaveCsv(path, &range, &progress) : report.SaveText(path, &range, &progress));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  LabelTable labels;
  LaTransitionReport report;
  QTemporaryDir dir;
};

// Ten samples: A changes at 3 and 7, B at 5, BYTE holds 0x0A from sample 2.
std::vector<quint32> TenSamples() {
  std::vector<quint32> records;
  for (int i = 0; i < 10; ++i) {
    const quint32 a = (i >= 3 && i < 7) ? 1 : 0;
    const quint32 b = i >= 5 ? 2 : 0;
    records.push_back(a | b | (i >= 2 ? 0x0A00u : 0u));
  }
  return records;
}

}  // namespace

TEST_F(TransitionTest, RowsAreTheChangesOfTheListedLabelsAndTheLastSample) {
  auto store = MakeStore(TenSamples());
  const int list[] = {0, 1, -1};
  report.ResetData(store.get(), labels.data(), list, 0, false);
  EXPECT_EQ(Rows(), (std::vector<qint64>{0, 3, 5, 7, 9}));
  EXPECT_EQ(report.rowCount(), 5);
  EXPECT_EQ(report.columnCount(), 3);
  EXPECT_EQ(report.headerData(1, Qt::Horizontal).toString(), "A");
  EXPECT_EQ(report.headerData(2, Qt::Vertical).toInt(), 3);
  EXPECT_EQ(report.index(1, 1).data().toString(), "1");
  EXPECT_EQ(report.index(2, 2).data().toString(), "1");
  EXPECT_EQ(report.index(2, 0).data(Qt::UserRole + 2).toULongLong(), 5000u);
  QString text;
  ASSERT_TRUE(report.CellText(3, 1, &text));
  EXPECT_EQ(text, report.index(3, 1).data().toString());

  // Only a decoder row listed: no channel in the mask, one row.
  const int decoderOnly[] = {3, -1};
  report.ResetData(store.get(), labels.data(), decoderOnly, 0, false);
  EXPECT_EQ(Rows(), (std::vector<qint64>{0}));
  EXPECT_FALSE(report.index(0, 1).data().isValid());
  EXPECT_FALSE(report.IsResetting());

  // State capture: every sample is a row.
  auto many = MakeStore(std::vector<quint32>(1000, 0));
  const int all[] = {0, 1, 2, 3, -1};
  report.ResetData(many.get(), labels.data(), all, 0, true);
  EXPECT_EQ(report.rowCount(), 1000);
  EXPECT_EQ(report.index(777, 0).data(Qt::UserRole + 2).toULongLong(), 777000u);
}

TEST_F(TransitionTest, TimeColumnFollowsTheTimestampOption) {
  auto store = MakeStore(std::vector<quint32>(1001, 0));
  const int list[] = {0, -1};
  report.ResetData(store.get(), labels.data(), list, 0, true);
  ASSERT_TRUE(WriteEnvSetting(LaTransitionReport::kTimestampOption, 2));
  report.UpdateTimestampMode(nullptr, 100000000);
  // Sample 1000 lies at 1 us: 100 samples of 10 ns.
  EXPECT_EQ(report.index(1000, 0).data().toString(), "100");
  ASSERT_TRUE(WriteEnvSetting(LaTransitionReport::kTimestampOption, 1));
  auto slow = MakeStore(std::vector<quint32>(4, 0), 16, 500000000);  // 0.5 ms apart
  report.ResetData(slow.get(), labels.data(), list, 0, true);
  const qint64 start = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
  report.UpdateTimestampMode(&start, 0);
  EXPECT_TRUE(report.index(0, 0).data().toString().endsWith("(Mar-05-2024)"));
  EXPECT_FALSE(report.index(1, 0).data().toString().contains('('));
  // 1 ms later it is the next day: the date shows again on that row only.
  EXPECT_EQ(report.index(2, 0).data().toString(), "00:00:00.000.000.000 (Mar-06-2024)");
  EXPECT_EQ(report.index(3, 0).data().toString(), "00:00:00.000.500.000");
}

TEST_F(TransitionTest, ExportsWithRowNumbersAndCsvFraming) {
  auto store = MakeStore(TenSamples());
  const int list[] = {0, 1, 2, -1};
  report.ResetData(store.get(), labels.data(), list, 0, false);
  const QByteArray text = Export(false, ReportRange::kRowNumbers);
  EXPECT_EQ(text, "Row No.,A,B,BYTE\r\n1,0,0,00\r\n2,0,0,0A\r\n3,1,0,0A\r\n4,1,1,0A\r\n5,0,1,0A\r\n6,0,1,0A");
  const QByteArray csv = Export(true, ReportRange::kTimeColumn | ReportRange::kUnit);
  EXPECT_TRUE(csv.startsWith("Timestamp,A,B,BYTE\r\n=\"0 ps\",=\"0\",=\"0\",=\"00\"\r\n=\"2000 ps\",=\"0\",=\"0\",=\"0A\"\r\n"))
      << csv.toStdString();
  EXPECT_FALSE(csv.endsWith("\n"));
  report.Clear();
  EXPECT_FALSE(report.SaveCsv(dir.filePath("e.csv"), nullptr, nullptr));
  EXPECT_EQ(report.SaveStatusWord(), 2);
  EXPECT_FALSE(QFile::exists(dir.filePath("e.csv")));
}

TEST_F(TransitionTest, FindRowNearestTime) {
  auto store = MakeStore(TenSamples());
  const int list[] = {0, 1, -1};
  report.ResetData(store.get(), labels.data(), list, 0, false);
  CURSOR_INFO cursors;
  cursors.SetDefaults();
  cursors.time[2] = 5600;  // C: nearest row is sample 5 (row 2)
  EXPECT_EQ(report.FindRowNearestTime(&cursors, 'C'), 2);
  cursors.time[2] = 7800;  // between 7 (row 3) and 9 (row 4)
  EXPECT_EQ(report.FindRowNearestTime(&cursors, 'C'), 3);
  EXPECT_EQ(report.FindRowNearestTime(&cursors, '3'), 0);
  EXPECT_EQ(report.FindRowNearestTime(&cursors, 'c'), 0);
}
