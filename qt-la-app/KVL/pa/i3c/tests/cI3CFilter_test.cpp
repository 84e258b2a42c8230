#include "pa/i3c/cI3CFilter.h"
#include "pa/PAReportRecord.h"
#include "pa/i3c/cI3CStat.h"
#include "pa/i3c/cPAI3C_FWData.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

PAReportRecord Row(int kind, int state, int ccc = -1) {
  PAReportRecord r;
  r.flags = quint8(kind);
  if (state >= 0) r.cells[cPAI3C_FWData::kStateCell] = state;
  if (ccc >= 0) r.cells[cPAI3C_FWData::kCccCell] = ccc | 0x20000;
  return r;
}

struct Condition {
  int type;
  int command;
};

void Configure(cI3CFilter& f, bool show, std::initializer_list<Condition> conditions) {
  f.SetFilterData(nullptr);
  f.SetInt(cI3CFilter::kOnAt, 1);
  f.Record()[cI3CFilter::kShowAt] = show ? 1 : 0;
  int i = 0;
  for (const Condition& c : conditions) {
    f.SetInt(cI3CFilter::kFrameTypeAt + 4 * i, c.type);
    f.SetInt(cI3CFilter::kCommandAt + 4 * i, c.command);
    ++i;
  }
  f.SetInt(cI3CFilter::kCountAt, i);
}

}  // namespace

TEST(I3CFilter, ConditionsMatchTheRowKindsTheEngineWrites) {
  cI3CFilter f(nullptr);
  const PAReportRecord legacy = Row(15, 2);
  const PAReportRecord privateRow = Row(4, 7);
  const PAReportRecord broadcast = Row(3, 5, 0x09);
  const PAReportRecord direct = Row(2, 6, 0x90);
  const PAReportRecord hdr = Row(9, 10, 0x20);
  const PAReportRecord directError = Row(0, 6, 0x90);
  PAReportRecord cutError = Row(0, -1);  // cut at a repeated START: state in the blob
  cutError.cells[cPAI3C_FWData::kRawCell] = QByteArray::fromHex("0300000000010001080020");
  const PAReportRecord enec = Row(3, 5, 0x00);
  const struct {
    const char* name;
    bool show;
    std::initializer_list<Condition> conditions;
    const PAReportRecord& row;
    bool shown;
  } cases[] = {
      {"show, no conditions", true, {}, legacy, true},
      {"hide, no conditions", false, {}, legacy, true},
      {"---/--- hides every row", false, {{0, 0}}, hdr, false},
      {"Legacy matches legacy rows", true, {{1, 0}}, legacy, true},
      {"Legacy skips private rows", true, {{1, 0}}, privateRow, false},
      {"Typical matches private rows", true, {{2, 0}}, privateRow, true},
      {"Broadcast matches broadcast rows", true, {{3, 0}}, broadcast, true},
      {"Broadcast skips direct rows", true, {{3, 0}}, direct, false},
      {"Direct matches direct rows", true, {{4, 0}}, direct, true},
      {"HDR matches HDR rows", true, {{5, 0}}, hdr, true},
      {"an error row keeps its type", true, {{4, 0}}, directError, true},
      {"an error row cut at Sr keeps its type", true, {{3, 0}}, cutError, true},
      {"command 90h", true, {{0, 0x91}}, direct, true},
      {"command 90h skips 09h", true, {{0, 0x91}}, broadcast, false},
      {"00h ENEC matches ENEC", true, {{0, 1}}, enec, true},
      {"00h ENEC skips other CCCs", true, {{0, 1}}, direct, false},
      {"00h ENEC skips rows without a CCC", true, {{0, 1}}, privateRow, false},
      {"second condition matches", false, {{1, 0}, {4, 0x91}}, direct, false},
  };
  for (const auto& t : cases) {
    Configure(f, t.show, t.conditions);
    EXPECT_EQ(f.IsShown(t.row), t.shown) << t.name;
  }
}

TEST(I3CFilter, RecordsOfAnotherSizeAreRefused) {
  cI3CFilter f(nullptr);
  quint8 record[cI3CFilter::kRecordBytes] = {};
  record[0] = cI3CFilter::kRecordBytes;
  record[cI3CFilter::kOnAt] = 1;
  EXPECT_TRUE(f.SetFilterData(record));
  EXPECT_EQ(f.IsFilterOn(), 1);
  record[0] = 100;
  EXPECT_FALSE(f.SetFilterData(record));
  EXPECT_TRUE(f.SetFilterData(nullptr));
  EXPECT_EQ(f.IsFilterOn(), 0);
  EXPECT_EQ(f.RecordSize(), cI3CFilter::kRecordBytes);
  // A stored count beyond eight reads as eight.
  Configure(f, false, {{0, 0}});
  f.SetInt(cI3CFilter::kCountAt, 99);
  EXPECT_FALSE(f.IsShown(Row(4, 7)));
}

TEST(I3CStat, ErrorsAreListedPerOccurrence) {
  cI3CStat stat(nullptr);
  QList<PTC_STAT*>* before = stat.items()[0]->children;
  ASSERT_EQ(before->size(), cI3CStat::kChildCount);
  EXPECT_STREQ((*before)[0]->name, "Error Type");
  EXPECT_EQ((*before)[0]->code, 9);
  EXPECT_EQ((*before)[0]->group, 0xA);
  stat.SetRowNumber(4);
  stat.CountError(2);
  stat.CountError(4);
  stat.SetRowNumber(5);
  stat.CountError(1);
  stat.SetRowNumber(6);
  for (int i = 0; i < 3; ++i) stat.CountError(7);
  const QList<PTC_STAT*>& c = *stat.items()[0]->children;
  EXPECT_EQ(c[0]->values, (QList<int>{4, 4, 5, 6, 6, 6}));
  EXPECT_EQ(c[1]->values, QList<int>{4});          // DDR CRC ERR
  EXPECT_EQ(c[3]->values, QList<int>{4});          // DDR PARITY ERR
  EXPECT_EQ(c[6]->values, (QList<int>{6, 6, 6}));  // TE2
  EXPECT_EQ(c[6]->value1, 3);
  stat.ResetStatistics();
  const QList<PTC_STAT*>& fresh = *stat.items()[0]->children;
  EXPECT_TRUE(fresh[0]->values.isEmpty());
  EXPECT_EQ(stat.counterB, 0);
}
