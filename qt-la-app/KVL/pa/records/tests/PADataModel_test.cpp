#include "pa/records/PADataModel.h"

#include "pa/framework/tests/PATestModule.h"
#include "pa/records/PAReportTimeText.h"
#include "pa/records/PAValueText.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QCoreApplication>
#include <QProcess>
#include <QTimeZone>

#include <atomic>
#include <thread>

namespace {

TEST(PAReportTimeText, ElapsedTimesAndDurations) {
  EXPECT_EQ(FormatReportTime(3723004005006000ull), "1:02:03.004.005.006");
  EXPECT_EQ(FormatReportTime(5000000000ull), "0.005.000.000");
  EXPECT_EQ(FormatReportTime(61000000000000ull), "1:01.000.000.000");
  EXPECT_EQ(FormatReportTime(0), "0.000.000.000");
  struct {
    quint64 start, end;
    const char* text;
  } const ranges[] = {
      {0, 5000, " 005.000ns"},
      {0, 1234567890123ull, " 001.234s"},
      {0, 1234567890123456ull, " 1234.56s"},
      {10, 10 + 12345678, " 012.345us"},
      {100, 50, ""},
      {~0ull, 5, " 0"},
  };
  for (const auto& c : ranges) EXPECT_EQ(FormatTimeRange(c.start, c.end), c.text) << c.end;
  SetDurationsInNs(true);
  EXPECT_EQ(FormatTimeRange(0, 12345678), " 12345.000ns");
  SetDurationsInNs(false);
  EXPECT_EQ(DecorateValueText("41", 7), "[41*]");
}

// Python's datetime says which wall-clock texts and dates the report must
// show around midnight and a month's end.
TEST(PAReportTimeText, DateTimesAgreeWithPython) {
  const QDateTime start(QDate(2026, 1, 31), QTime(23, 59, 59, 500), Qt::UTC);
  const quint64 times[] = {0, 400000000000ull, 499999999999ull, 500000000000ull,
                           86400000000000000ull / 1000 * 45};
  QStringList ours;
  quint64 previous = 0;
  for (quint64 t : times) {
    QString date, time;
    FormatDateTime(start, t, previous, false, &date, &time);
    ours << time + date;
    previous = t;
  }
  const QString script = QStringLiteral(
      "import datetime\n"
      "start = datetime.datetime(2026, 1, 31, 23, 59, 59, 500000, tzinfo=datetime.timezone.utc)\n"
      "prev = 0\n"
      "for t in [0, 400000000000, 499999999999, 500000000000, 86400000000000000 // 1000 * 45]:\n"
      "    m = start + datetime.timedelta(milliseconds=t // 1000000000)\n"
      "    b = start + datetime.timedelta(milliseconds=prev // 1000000000)\n"
      "    within = t % 1000000000\n"
      "    text = m.strftime('%H:%M:%S.') + '%03d' % (m.microsecond // 1000) + "
      "'.%03d.%03d' % (within // 1000000, within // 1000 % 1000)\n"
      "    if m.date() != b.date() or prev == 0:\n"
      "        text += ' (' + m.strftime('%b-%d-%Y') + ')'\n"
      "    print(text)\n"
      "    prev = t\n");
  QProcess python;
  python.setProcessEnvironment([] {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "UTC");
    env.insert("LC_ALL", "C");
    return env;
  }());
  python.start("python3", {"-c", script});
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
  const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  EXPECT_EQ(ours, expected);
  EXPECT_TRUE(ours[3].endsWith("(Feb-01-2026)")) << ours[3].toStdString();
}

struct ModelFixture : testing::Test {
  ModelFixture() : table{PATestModule::Descriptor(600), PAProtocolDescriptor{}}, context(table.data()) {
    context.SelectProtocol(600);
    model = std::make_unique<PADataModel>(&context, nullptr, &list, 0);
    model->SetColumns({"Timestamp", "Value", "Text", "Data"}, {1, 6, 1, 2});
  }
  void Append(quint64 time, const QVariant& value, const QVariant& data, quint8 flags = 15) {
    PAReportRecord row;
    row.timeStamp = time;
    row.flags = flags;
    row.cells[0] = value;
    row.cells[2] = data;
    list.append(row);
  }
  QString Text(int row, int column, int role = Qt::DisplayRole) {
    return model->data(model->index(row, column), role).toString();
  }
  std::vector<PAProtocolDescriptor> table;
  PAProtocolContext context;
  zQListFileExt<PAReportRecord> list;
  std::unique_ptr<PADataModel> model;
};

TEST_F(ModelFixture, CellTextsByKindAndFormat) {
  QByteArray ten("\x01", 1);
  for (char b = 1; b <= 10; ++b) ten.append(b);
  Append(0, quint64(0x0741), QByteArray());
  Append(5000, quint64(0x0041), ten);
  Append(4000, quint64(0x0141), QByteArray("\x05\x12\x34", 3), 0x1F);
  model->doUpdateUI();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(Text(0, 1), "[41*] ");
  EXPECT_EQ(Text(0, 3), "Exception");
  EXPECT_EQ(Text(1, 3), "01 02 03 04 05 06 07 08...");
  EXPECT_EQ(Text(1, 3, PADataModel::kFullTextRole), "01 02 03 04 05 06 07 08   09 0A ");
  EXPECT_EQ(Text(2, 3), "1234");
  EXPECT_EQ(Text(0, 0), "0.000.000.000");
  EXPECT_EQ(Text(1, 0), "0.000.000.005 005.000ns");
  EXPECT_FALSE(model->data(model->index(2, 0), Qt::DisplayRole).isValid()) << "earlier than the row before";
  EXPECT_EQ(Text(1, 0, PADataModel::kRawRole), "5000");
  EXPECT_TRUE(Text(1, 3, PADataModel::kDetailRole).startsWith("<pre>"));
  // Colours: highlight in column 0 and empty cells, alternating elsewhere.
  EXPECT_EQ(model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(220, 242, 242));
  EXPECT_EQ(model->data(model->index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(220, 242, 242));
  EXPECT_EQ(model->data(model->index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(208, 238, 238))
      << "a filled cell of a highlighted even row";
  EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(220, 242, 242));
  EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(208, 238, 238));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
  EXPECT_EQ(model->headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);
}

TEST_F(ModelFixture, FindRowByTime) {
  for (int i = 0; i < 5000; ++i) Append(quint64(i) * 10, quint64(i), QVariant());
  EXPECT_EQ(model->FindRowByTime(0), 0);
  EXPECT_EQ(model->FindRowByTime(25), 2);
  EXPECT_EQ(model->FindRowByTime(49990), 4999);
  EXPECT_EQ(model->FindRowByTime(1u << 30), 4999);
  list.Clear();
  Append(100, 1, QVariant());
  EXPECT_EQ(model->FindRowByTime(5), -1);
}

// Rows appended on another thread reach the view in batches while the
// model tester checks every signal.
TEST_F(ModelFixture, AnnouncesAppendsToACheckedView) {
  QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::atomic<bool> done{false};
  std::thread decoder([&] {
    for (int i = 0; i < 6000; ++i) Append(quint64(i) * 1000, quint64(i & 0xFF), QByteArray("\x01\x22", 2));
    done = true;
  });
  while (!done) {
    emit model->UpdateUI();
    if (model->rowCount() > 0) model->data(model->index(model->rowCount() - 1, 3), Qt::DisplayRole);
    QCoreApplication::processEvents();
  }
  decoder.join();
  emit model->UpdateUI();
  EXPECT_EQ(model->rowCount(), 6000);
  EXPECT_EQ(Text(5999, 1), "6F ");
  model->Reset();
  EXPECT_EQ(model->rowCount(), 0);
}

}  // namespace
