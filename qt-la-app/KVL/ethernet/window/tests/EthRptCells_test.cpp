// Cell functions, the report table model and its filter proxy over
// synthetic callbacks.

#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QAbstractItemModelTester>
#include <QColor>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EthRptCellFunctions, ColourClasses) {
  const struct {
    int colour_class;
    QColor background;
    QColor foreground;
  } cases[] = {
      {1, QColor(255, 255, 255), QColor(186, 189, 182)},
      {2, QColor(250, 240, 215), QColor()},
      {3, QColor(252, 224, 255), QColor()},
      {4, QColor(18, 39, 46), QColor(183, 247, 116)},
      {5, QColor(255, 243, 214), QColor()},
      {6, QColor(228, 255, 199), QColor()},
      {7, QColor(160, 160, 160), QColor()},
      {8, QColor(164, 0, 0), QColor(255, 252, 156)},
      {9, QColor(231, 230, 255), QColor()},
      {10, QColor(218, 238, 255), QColor()},
      {11, QColor(18, 39, 46), QColor(247, 135, 135)},
      {12, QColor(), QColor()},
      {0, QColor(), QColor()},
      {255, QColor(), QColor()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour_class);
    EXPECT_EQ(PacketRowBackground(uint8_t(c.colour_class)), c.background);
    EXPECT_EQ(PacketRowForeground(uint8_t(c.colour_class)), c.foreground);
    if (c.background.isValid()) {
      EXPECT_EQ(PacketRowBackground(uint8_t(c.colour_class)).alpha(), 255);
    }
  }
}

TEST(EthRptCellFunctions, MacTextToNumber) {
  const uint64_t expected = 0x001B210A0B0Cull;
  for (const char* text : {"00:1b:21:0a:0b:0c", "00-1B-21-0A-0B-0C", "001b210a0b0c", "001B210A0B0CFF"})
    EXPECT_EQ(MacTextToNumber(QString::fromLatin1(text)), expected) << text;
  EXPECT_EQ(MacTextToNumber(QString()), 0u);
  EXPECT_EQ(MacTextToNumber(QStringLiteral("zz:zz")), 0u);
}

TEST(EthRptCellFunctions, SplitAddressPort) {
  const struct {
    const char* text;
    const char* address;
    const char* port;
  } cases[] = {
      {"[fe80::1]:80", "fe80::1", "80"}, {"10.0.0.1:80", "10.0.0.1", "80"},
      {"10.0.0.1", "10.0.0.1", ""},      {":80", ":80", ""},
      {"[fe80::1]", "[fe80::1]", ""},    {"fe80::1:443", "fe80::1", "443"},
  };
  for (const auto& c : cases) {
    QString address, port;
    SplitAddressPort(QString::fromLatin1(c.text), &address, &port);
    EXPECT_EQ(address, QString::fromLatin1(c.address)) << c.text;
    EXPECT_EQ(port, QString::fromLatin1(c.port)) << c.text;
  }
}

TEST(EthRptCellFunctions, SdTtlTextAndCellFactories) {
  EXPECT_EQ(SdTtlText(0), "0");
  EXPECT_EQ(SdTtlText(0xFFFFFF), "infinite");
  EXPECT_EQ(SdTtlText(3), "3");

  EXPECT_EQ(MakeCountCell(0).text, "");
  EXPECT_EQ(MakeCountCell(-4).sort_value.toLongLong(), -1);
  EXPECT_EQ(MakeCountCell(7).text, "7");
  EXPECT_EQ(MakeOptionalDurationCell(false, 5).sort_value.toLongLong(), -1);
  EXPECT_EQ(MakeOptionalDurationCell(true, 1500000).text, "1.5 us");
  EXPECT_EQ(MakeDurationCell(2000000000000ll).text, "2.000 s");
  EXPECT_EQ(MakeSecondsCell(1500000000000ull).text, "1.500000");
  EXPECT_EQ(MakeNumberCell(-3).sort_value.toLongLong(), -3);
  EXPECT_EQ(MakeTextCell(QStringLiteral("x")).sort_value.toString(), "x");
}

// A table of synthetic rows: a text, a count (0 = empty), an issue flag.
struct Row {
  QString text;
  int64_t count;
  bool issue;
};

class EthRptModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.AddColumn(
        QStringLiteral("Text"), [this](int r) { return MakeTextCell(rows_[r].text); }, false);
    model_.AddColumn(
        QStringLiteral("Count"), [this](int r) { return MakeCountCell(rows_[r].count); }, true);
    model_.SetRowCountFunction([this] { return int(rows_.size()); });
    model_.SetIssuePredicate([this](int r) { return rows_[r].issue; });
    proxy_.setSourceModel(&model_);
  }

  QStringList ShownTexts() const {
    QStringList out;
    for (int r = 0; r < proxy_.rowCount(); ++r) out << proxy_.index(r, 0).data().toString();
    return out;
  }

  std::vector<Row> rows_ = {
      {"Alpha", 5, false}, {"beta", 0, true}, {"Gamma", 12, false}, {"ALPHABET", 3, true}};
  EthernetReportTableModel model_;
  EthernetReportFilterProxy proxy_;
};

TEST_F(EthRptModelTest, RolesOfACell) {
  QAbstractItemModelTester tester(&proxy_, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const QModelIndex text = model_.index(0, 0), count = model_.index(1, 1);
  EXPECT_EQ(text.data(Qt::DisplayRole).toString(), "Alpha");
  EXPECT_EQ(text.data(Qt::ToolTipRole).toString(), "Alpha");
  EXPECT_FALSE(text.data(Qt::TextAlignmentRole).isValid());
  EXPECT_EQ(count.data(Qt::TextAlignmentRole).toInt(), 130);
  EXPECT_EQ(count.data(Qt::DisplayRole).toString(), "");
  EXPECT_EQ(count.data(Qt::UserRole).toLongLong(), -1);
  EXPECT_EQ(text.data(Qt::UserRole).toString(), "Alpha");
  EXPECT_FALSE(text.data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(count.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 220, 220));
  EXPECT_TRUE(count.data(Qt::UserRole + 1).toBool());
  EXPECT_FALSE(text.data(Qt::UserRole + 1).toBool());
  EXPECT_FALSE(text.data(Qt::DecorationRole).isValid());
  EXPECT_FALSE(model_.index(9, 0).data().isValid());
  EXPECT_EQ(model_.headerData(1, Qt::Horizontal).toString(), "Count");
  EXPECT_EQ(model_.PacketOfRow(0), 0);
}

TEST_F(EthRptModelTest, BackgroundFunctionWinsOverIssueColour) {
  model_.SetBackgroundFunction([](int r) { return r == 1 ? QColor() : QColor(1, 2, 3); });
  model_.SetForegroundFunction([](int) { return QColor(); });
  EXPECT_FALSE(model_.index(1, 0).data(Qt::BackgroundRole).isValid());  // issue row, invalid colour
  EXPECT_EQ(model_.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(1, 2, 3));
  EXPECT_FALSE(model_.index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(EthRptModelTest, NoRowCountFunctionMeansNoRows) {
  EthernetReportTableModel bare;
  bare.AddColumn(
      QStringLiteral("A"), [](int) { return MakeTextCell(QStringLiteral("x")); }, false);
  QAbstractItemModelTester tester(&bare, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(bare.rowCount(), 0);
  EXPECT_EQ(bare.columnCount(), 1);
  EXPECT_FALSE(bare.index(0, 0).isValid());
}

TEST_F(EthRptModelTest, FilterIgnoresCaseAndIssuesOnlyHidesOthers) {
  proxy_.SetTextFilter(QStringLiteral("alpha"), false);
  EXPECT_EQ(ShownTexts(), QStringList({"Alpha", "ALPHABET"}));
  proxy_.SetTextFilter(QStringLiteral("alpha"), true);
  EXPECT_EQ(ShownTexts(), QStringList({"ALPHABET"}));
  proxy_.SetTextFilter(QString(), true);
  EXPECT_EQ(ShownTexts(), QStringList({"beta", "ALPHABET"}));
  proxy_.SetTextFilter(QStringLiteral("12"), false);  // any column
  EXPECT_EQ(ShownTexts(), QStringList({"Gamma"}));
  proxy_.SetTextFilter(QString(), false);
  proxy_.SetRowPredicate([](int r) { return r != 0; });
  EXPECT_EQ(ShownTexts(), QStringList({"beta", "Gamma", "ALPHABET"}));
  proxy_.SetRowPredicate({});
  EXPECT_EQ(proxy_.rowCount(), 4);
}

TEST_F(EthRptModelTest, EmptyCountSortsFirstAndNumbersSortAsNumbers) {
  QAbstractItemModelTester tester(&proxy_, QAbstractItemModelTester::FailureReportingMode::Fatal);
  proxy_.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(ShownTexts(), QStringList({"beta", "ALPHABET", "Alpha", "Gamma"}));
  proxy_.sort(1, Qt::DescendingOrder);
  EXPECT_EQ(ShownTexts(), QStringList({"Gamma", "Alpha", "ALPHABET", "beta"}));
}

}  // namespace
