// Expert items: severity levels, time order and the marking of rows.
#include "ethernet/analysis/EthExpertInfo.h"
#include "ethernet/analysis/EthRptResults.h"

#include <gtest/gtest.h>

namespace {

EthRptResults WithRows(std::initializer_list<int32_t> rows) {
  EthRptResults results;
  for (const int32_t row : rows) {
    EthPacketRow r;
    r.row = row;
    r.highlight = 5;
    results.packet_rows.push_back(r);
  }
  return results;
}

TEST(EthExpertInfo, SeverityTextsAreComparedExactly) {
  const struct {
    const char* severity;
    int level;
  } cases[] = {{"Error", 3}, {"Warning", 2}, {"Info", 1}, {"error", 1}, {"WARNING", 1}, {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(ExpertLevel(QLatin1String(c.severity)), c.level) << c.severity;
}

TEST(EthExpertInfo, RowsTakeTheHighestLevelOfTheirItems) {
  const struct {
    const char* name;
    std::vector<const char*> severities;
    int level;
    int highlight;
  } cases[] = {
      {"Info then Warning", {"Info", "Warning"}, 2, 11},
      {"Warning then Info", {"Warning", "Info"}, 2, 11},
      {"Info alone", {"Info"}, 1, 5},
      {"Error and Info", {"Info", "Error"}, 3, 11},
      {"WARNING is not a warning", {"WARNING"}, 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EthRptResults results = WithRows({1, 2});
    for (const char* severity : c.severities)
      results.AddExpertItem(QStringLiteral("TCP"), QLatin1String(severity), {}, {}, 2, 0);
    MarkExpertRows(results);
    EXPECT_EQ(results.packet_rows[1].expert_level, c.level);
    EXPECT_EQ(results.packet_rows[1].highlight, c.highlight);
    EXPECT_EQ(results.packet_rows[0].expert_level, 0);
    EXPECT_EQ(results.packet_rows[0].highlight, 5);
  }
}

TEST(EthExpertInfo, UnknownRowsMarkNothingAndRepeatedRowNumbersMarkTheLater) {
  EthRptResults results = WithRows({4, 4});
  results.AddExpertItem(QStringLiteral("ARP"), QStringLiteral("Error"), {}, {}, 99, 0);
  results.AddExpertItem(QStringLiteral("ARP"), QStringLiteral("Warning"), {}, {}, 4, 0);
  MarkExpertRows(results);
  EXPECT_EQ(results.expert_items.size(), 2);
  EXPECT_EQ(results.packet_rows[0].expert_level, 0);
  EXPECT_EQ(results.packet_rows[1].expert_level, 2);
}

TEST(EthExpertInfo, SortIsStableAndUnsigned) {
  EthRptResults results;
  const struct {
    const char* summary;
    int64_t time;
  } items[] = {{"late", -1}, {"b1", 20}, {"a", 10}, {"b2", 20}, {"end-of-capture about a", 10}};
  for (const auto& item : items)
    results.AddExpertItem({}, QStringLiteral("Info"), {}, QLatin1String(item.summary), 0, item.time);
  SortExpertItems(results);
  QStringList order;
  for (const EthExpertItem& item : results.expert_items) order << item.summary;
  EXPECT_EQ(order, (QStringList{"a", "end-of-capture about a", "b1", "b2", "late"}));
}

TEST(EthExpertInfo, NoItemsLeaveRowsAlone) {
  EthRptResults results = WithRows({1});
  MarkExpertRows(results);
  SortExpertItems(results);
  EXPECT_EQ(results.packet_rows[0].expert_level, 0);
  EXPECT_EQ(results.packet_rows[0].highlight, 5);
}

}  // namespace
