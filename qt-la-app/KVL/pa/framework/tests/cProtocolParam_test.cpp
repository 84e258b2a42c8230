#include "pa/framework/cProtocolParam.h"
#include "pa/framework/cProtocolFilter.h"
#include "pa/framework/cProtocolStat.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

constexpr int kSize = 408 + 100;

class TestParam : public cProtocolParam {
 public:
  TestParam() : cProtocolParam(record) {
    qToLittleEndian<qint32>(600, record + kProtocolIdAt);
    InitParamRecord(record, kSize, true);
  }
  bool MakeLALabels(char*, int) override { return false; }
  int MakeLADecoders(PAProtocolContext*, void*, int, const QString*, const QString*) override { return 0; }
  qint32 I32(int at) const { return qFromLittleEndian<qint32>(record + at); }
  // One byte past the record, to catch copies that run over it.
  quint8 record[kSize + 1] = {};
};

TEST(cProtocolParam, InitWritesTheHeaderDefaults) {
  TestParam p;
  EXPECT_EQ(p.I32(0), kSize);
  EXPECT_EQ(p.I32(4), 600) << "protocol id kept";
  EXPECT_EQ(p.record[9], 17);
  EXPECT_EQ(qFromLittleEndian<quint64>(p.record + 32), ~0ull);
  EXPECT_EQ(p.record[48], 1);
  EXPECT_EQ(p.record[268], 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(p.record + 270), 0x0824);
  EXPECT_EQ(qFromLittleEndian<quint16>(p.record + 272), 408);
  EXPECT_EQ(p.record[284], 1);
  EXPECT_EQ(p.I32(296), 50);
  EXPECT_EQ(p.I32(304), 50);
  EXPECT_EQ(p.I32(320), 1000000);
  EXPECT_EQ(p.record[328], 1);
  EXPECT_EQ(p.I32(344), 50);
  EXPECT_EQ(p.I32(348), 50);
  EXPECT_EQ(p.I32(352), 1);
  char out[10];
  EXPECT_EQ(p.GetParam(out, 10), 10);
  EXPECT_EQ(p.GetParam(out, 0), 0);
}

TEST(cProtocolParam, SampleRateRules) {
  struct {
    quint64 asked, stored, returned;
  } const cases[] = {
      {150000000, 200000000, 200000000},
      {200000000, 200000000, 200000000},
      {3000000000ull, 2400000000ull, 2400000000ull},
      {5000, 5000, 0},
      {10000, 10000, 10000},
      {10001, 20000, 20000},
      {0, 0, 0},
  };
  TestParam p;
  for (const auto& c : cases) {
    EXPECT_EQ(p.SetSampleRate(c.asked), c.returned) << c.asked;
    EXPECT_EQ(p.GetSampleRate(), c.stored) << c.asked;
  }
  quint8 mode = 9;
  p.SetSampleRate(2000000000);
  p.GetHighRateMode(&mode, true);
  EXPECT_EQ(mode, 2);
  p.GetHighRateMode(&mode, false);
  EXPECT_EQ(mode, 0);
  qToLittleEndian<quint64>(1999999999, p.record + 16);
  p.GetHighRateMode(&mode, true);
  EXPECT_EQ(mode, 0);

  struct {
    quint64 rate;
    int divider;
    quint64 effective;
  } const rates[] = {
      // 200 MHz / (200 MHz / rate) / divider
      {100000000, 4, 25000000},      {100000000, 0, 0},       {0, 4, 0},
      {2400000000ull, 2, 100000000}, {30000000, 1, 33333333}, {200000000, 4, 50000000},
  };
  for (const auto& c : rates) {
    qToLittleEndian<quint64>(c.rate, p.record + 16);
    p.SetRateDivider(c.divider);
    EXPECT_EQ(p.GetEffectiveRate(), c.effective) << c.rate << "/" << c.divider;
  }
  struct {
    quint64 bitRate;
    quint32 sampleRate;
  } const bitRates[] = {
      {1013761, 100000000}, {1013760, 50000000}, {506881, 50000000}, {506880, 20000000},
      {253441, 20000000},   {126721, 10000000},  {126720, 5000000},  {115200, 5000000},
      {84481, 5000000},     {84480, 1000000},    {0, 1000000},
  };
  for (const auto& c : bitRates) EXPECT_EQ(SampleRateForBitRate(c.bitRate), c.sampleRate) << c.bitRate;
}

// Records of older layouts load into today's without reading or writing
// past either record.
TEST(cProtocolParam, SetParamLoadsOlderAndShorterRecords) {
  // Today's layout, 100 bytes short: copied whole, the tail zeroed, the
  // defaulted header fields back at their defaults.
  {
    TestParam p;
    std::vector<quint8> rec(kSize - 100, 0xAB);
    qToLittleEndian<qint32>(kSize - 100, rec.data());
    rec[9] = 17;
    ASSERT_TRUE(p.SetParam(rec.data()));
    EXPECT_EQ(p.I32(0), kSize);
    EXPECT_EQ(p.I32(296), 50);
    EXPECT_EQ(p.I32(304), 50);
    EXPECT_EQ(p.record[100], 0xAB);
    EXPECT_EQ(p.record[kSize - 101], 0xAB);
    EXPECT_EQ(p.record[kSize - 100], 0);
    EXPECT_EQ(p.record[kSize - 1], 0);
    EXPECT_EQ(p.record[kSize], 0) << "nothing written past the record";
  }
  // A tagged record with a 400-byte header: its protocol part goes to 408.
  {
    TestParam p;
    std::vector<quint8> rec(450, 0);
    qToLittleEndian<qint32>(450, rec.data());
    qToLittleEndian<quint16>(0x0824, rec.data() + 270);
    qToLittleEndian<quint16>(400, rec.data() + 272);
    for (int i = 400; i < 450; ++i) rec[size_t(i)] = quint8(i);
    ASSERT_TRUE(p.SetParam(rec.data()));
    EXPECT_EQ(p.record[408], quint8(400));
    EXPECT_EQ(p.record[457], quint8(449));
    EXPECT_EQ(p.record[458], 0);
  }
  // The oldest layout: a 64-byte header, protocol part at 408.
  {
    TestParam p;
    std::vector<quint8> rec(80, 0);
    qToLittleEndian<qint32>(80, rec.data());
    rec[9] = 3;
    rec[20] = 0x55;
    rec[64] = 0x77;
    ASSERT_TRUE(p.SetParam(rec.data()));
    EXPECT_EQ(p.record[20], 0x55);
    EXPECT_EQ(p.record[408], 0x77);
    EXPECT_EQ(p.record[64], 0);
  }
  // An old record whose protocol part is longer than today's: cut at the
  // end of the current record instead of running over it.
  {
    TestParam p;
    std::vector<quint8> rec(kSize - 4, 0x66);
    qToLittleEndian<qint32>(kSize - 4, rec.data());
    rec[9] = 3;
    qToLittleEndian<quint16>(0, rec.data() + 270);
    ASSERT_TRUE(p.SetParam(rec.data()));
    EXPECT_EQ(p.record[kSize - 1], 0x66);
    EXPECT_EQ(p.record[kSize], 0);
  }
  // Refused, record unchanged.
  TestParam p;
  p.record[500] = 0x42;
  std::vector<quint8> rec(kSize + 8, 0);
  EXPECT_FALSE(p.SetParam(nullptr));
  EXPECT_FALSE(p.SetParam(rec.data())) << "size 0";
  qToLittleEndian<qint32>(kSize + 8, rec.data());
  EXPECT_FALSE(p.SetParam(rec.data())) << "larger";
  qToLittleEndian<qint32>(300, rec.data());
  qToLittleEndian<quint16>(0x0824, rec.data() + 270);
  qToLittleEndian<quint16>(400, rec.data() + 272);
  EXPECT_FALSE(p.SetParam(rec.data())) << "header longer than the record";
  qToLittleEndian<qint32>(-5, rec.data());
  EXPECT_FALSE(p.SetParam(rec.data()));
  EXPECT_EQ(p.record[500], 0x42);
}

class TestFilter : public cProtocolFilter {
 public:
  TestFilter() : cProtocolFilter(nullptr, record) { ClearFilter(24); }
  bool PrepareFilter(int) override { return true; }
  bool IsRowShown(int, int) override { return true; }
  quint8 record[24] = {};
};

TEST(cProtocolFilter, CopiesOnlyRecordsOfItsSize) {
  TestFilter f;
  EXPECT_EQ(f.IsFilterOn(), 0);
  quint8 other[32] = {};
  qToLittleEndian<qint32>(24, other);
  qToLittleEndian<qint32>(1, other + 4);
  other[20] = 9;
  EXPECT_TRUE(f.SetFilterData(other));
  EXPECT_EQ(f.IsFilterOn(), 1);
  qToLittleEndian<qint32>(32, other);
  other[20] = 7;
  EXPECT_FALSE(f.SetFilterData(other));
  EXPECT_FALSE(f.SetFilterData(nullptr));
  EXPECT_EQ(f.record[20], 9);
  quint8 out[24];
  EXPECT_EQ(f.GetFilterData(out, 23), 0);
  EXPECT_EQ(f.GetFilterData(out, 24), 24);
  EXPECT_EQ(out[20], 9);
}

class TestStat : public cProtocolStat {
 public:
  TestStat() : cProtocolStat(nullptr) {}
  void ResetStatistics() override {}
  void ClearStatistics() override {}
};

PTC_STAT* Item(int code, int count, QList<PTC_STAT*>* children = nullptr) {
  auto* item = new PTC_STAT;
  item->code = qint16(code);
  item->count = count;
  item->children = children;
  return item;
}

TEST(cProtocolStat, HandsOutSnapshotsNeverTheLiveTree) {
  TestStat stat;
  QList<PTC_STAT*>* shown = stat.GetStatItems(nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isEmpty());
  {
    QMutexLocker lock(&stat.mutex());
    stat.items().append(Item(1, 3, new QList<PTC_STAT*>{Item(11, 1)}));
  }
  shown = stat.GetStatItems(nullptr);
  ASSERT_EQ(shown->size(), 1);
  EXPECT_NE(shown, &stat.items());
  EXPECT_NE(shown->at(0), stat.items().at(0)) << "a deep copy";
  EXPECT_NE(shown->at(0)->children, stat.items().at(0)->children);
  PTC_STAT* first = shown->at(0);
  EXPECT_EQ(stat.GetStatItems(nullptr)->at(0), first) << "unchanged tree, no new copy";
  {
    QMutexLocker lock(&stat.mutex());
    ++stat.items()[0]->children->at(0)->count;
  }
  EXPECT_EQ(stat.GetStatItems(nullptr)->at(0)->children->at(0)->count, 2) << "a changed child counts";
  EXPECT_EQ(cProtocolStat::FindSubItem(stat.items(), 1), 0);
  EXPECT_EQ(cProtocolStat::FindSubItem(stat.items(), 2), -1);

  QList<PTC_STAT*> a, b;
  EXPECT_FALSE(cProtocolStat::StatItemsDiffer(nullptr, nullptr));
  EXPECT_TRUE(cProtocolStat::StatItemsDiffer(&a, nullptr));
  a.append(Item(1, 1));
  b.append(Item(2, 1));
  EXPECT_FALSE(cProtocolStat::StatItemsDiffer(&a, &b)) << "codes and names are not compared";
  b[0]->values.append(4);
  EXPECT_TRUE(cProtocolStat::StatItemsDiffer(&a, &b));
  cProtocolStat::FreeStatItems(a);
  cProtocolStat::FreeStatItems(b);
}

}  // namespace
