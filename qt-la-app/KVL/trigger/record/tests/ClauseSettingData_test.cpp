#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ClauseTestClauses.h"
#include "trigger/record/ClauseSampleFile.h"
#include "trigger/record/ClauseTime.h"
#include "trigger/record/ClauseUserFile.h"
#include "trigger/record/LeBytes.h"

using namespace ClauseTest;

TEST(ClauseSettingData, OneStateOneIfOneConditionIs296BytesAndRoundTrips) {
  ClauseSettingData d;
  d.resources.flags = 0x6F;
  for (auto& v : d.resources.values) v = 100;
  AddState(d, {{Branch(), {Edge("CH-00", 0)}}}, "Note");
  const QByteArray bytes = d.Serialize();
  ASSERT_EQ(bytes.size(), 296);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  EXPECT_EQ(LeBytes::Get32(p), 1u);
  EXPECT_EQ(LeBytes::Get32(p + 4), 1u);
  EXPECT_EQ(LeBytes::Get32(p + 8), 1u);
  EXPECT_EQ(p[16 + 32], 0x6F);
  EXPECT_EQ(QByteArray(bytes.constData() + 56 + 8), QByteArray("Note"));
  // Condition record: name at 0, compare 4 at 36.
  const uint8_t* c = p + 56 + 136 + 40;
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c)), QByteArray("CH-00"));
  EXPECT_EQ(LeBytes::Get32(c + 36), 4u);

  ClauseSettingData back;
  ASSERT_TRUE(ClauseSettingData::Parse(bytes, &back));
  EXPECT_EQ(back.Serialize(), bytes);
}

TEST(ClauseSettingData, LongTextsAreCutToTheirFields) {
  ClauseSettingData d;
  AddState(d, {{Branch(), {Edge(QByteArray(40, 'n').constData(), 0)}}}, QByteArray(128, 'd'));
  ClauseSettingData back;
  ASSERT_TRUE(ClauseSettingData::Parse(d.Serialize(), &back));
  EXPECT_EQ(back.states[0].description.size(), 127);
  EXPECT_EQ(back.conditions[0].sourceName.size(), 31);
}

TEST(ClauseSettingData, CountsThatDoNotFitTheSizeAreRefused) {
  ClauseSettingData d;
  AddState(d, {{Branch(), {Edge("CH-00", 0)}}});
  const QByteArray good = d.Serialize();
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  auto withCount = [&](int at, uint32_t v) {
    QByteArray b = good;
    LeBytes::Put32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
    return b;
  };
  const Case cases[] = {
      {"empty", QByteArray()},
      {"header only, cut", good.left(40)},
      {"truncated conditions", good.left(good.size() - 1)},
      {"one byte too many", good + '\0'},
      {"more states", withCount(0, 2)},
      {"more branches", withCount(4, 5)},
      {"huge conditions", withCount(8, 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) {
    QString why;
    EXPECT_FALSE(ClauseSettingData::Parse(c.bytes, nullptr, &why)) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
  }
}

TEST(ClauseSamples, TenSamplesInOrderWithTheirSizes) {
  const auto samples = ClauseSampleFile::Parse(ClauseSampleFile::Build(ClauseSampleFile::BuiltInSamples()));
  ASSERT_EQ(samples.size(), 10);
  const int sizes[10] = {296, 296, 296, 296, 360, 704, 704, 704, 744, 528};
  const char* names[10] = {"Edge Trigger",        "10th Edge Trigger",        "Channel Value",
                           "Bus Value",           "Bus Value on Signal Edge", "Edges Too Close",
                           "Edges Too Far Apart", "Edge Followed by Bus",     "Edge Not Followed by Bus",
                           "Pulse Width Time"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(samples[i].name, QByteArray(names[i]));
    EXPECT_EQ(samples[i].data.size(), sizes[i]) << names[i];
    ClauseSettingData d;
    EXPECT_TRUE(ClauseSettingData::Parse(samples[i].data, &d)) << names[i];
  }
  EXPECT_EQ(samples[0].image, QByteArray("P_Trigger-1"));
  EXPECT_EQ(samples[9].image, QByteArray("P_Trigger-7"));

  ClauseSettingData first;
  ASSERT_TRUE(ClauseSettingData::Parse(samples[0].data, &first));
  EXPECT_EQ(first.resources.flags, 0x6F);
  EXPECT_EQ(first.states[0].description, QByteArray("Note: Trigger on CH-00 rising edge"));
  EXPECT_EQ(first.branches[0].next, ClauseNext::kAuto);
  EXPECT_EQ(first.conditions[0].compare, kCompareEdge);
  // The shipped padding: integer 1 in the occurrence field, 0xFE after the text.
  const auto* raw = reinterpret_cast<const uint8_t*>(samples[0].data.constData());
  EXPECT_EQ(LeBytes::Get64(raw + 56 + 136 + 24), 1u);
  EXPECT_EQ(raw[56 + 8 + 127], 0xFE);

  ClauseSettingData tooClose;
  ASSERT_TRUE(ClauseSettingData::Parse(samples[5].data, &tooClose));
  EXPECT_EQ(tooClose.branches[0].actions, ClauseAction::kStartOrIncrease);
  EXPECT_EQ(tooClose.branches[2].next, 1);
  EXPECT_EQ(tooClose.conditions[2].sourceId, ClauseSource::kTimerCounter0);
}

TEST(ClauseSamples, ACutFileEndsTheList) {
  const QByteArray file = ClauseSampleFile::Build(ClauseSampleFile::BuiltInSamples());
  EXPECT_EQ(ClauseSampleFile::Parse(file.left(file.size() - 1)).size(), 9);
  EXPECT_TRUE(ClauseSampleFile::Parse(QByteArray(19, '\x7F')).isEmpty());
}

class ClauseUserFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(ClauseUserFile::kFileName); }
};

TEST_F(ClauseUserFileTest, RecordLayoutAndListing) {
  ASSERT_TRUE(ClauseUserFile::Append(path(), "one", "DATA1"));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // L big-endian, D and N little-endian.
  EXPECT_EQ(bytes.toHex(), QByteArray("00000010") + "03000000" + "05000000" + QByteArray("one").toHex() +
                               QByteArray("DATA1").toHex());
  const auto entries = ClauseUserFile::Read(path());
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].description, QByteArray("one"));
  EXPECT_EQ(entries[0].data, QByteArray("DATA1"));
}

TEST_F(ClauseUserFileTest, DamagedRecordsAreNotListed) {
  QByteArray file = ClauseUserFile::MakeRecord("a", "X");
  file += QByteArray(4, '\0');                              // L = 0: skipped
  file += ClauseUserFile::MakeRecord("", "Y");              // no description
  QByteArray lying = ClauseUserFile::MakeRecord("b", "Z");  // D claims more than L holds
  lying[4] = 50;
  file += lying;
  file += ClauseUserFile::MakeRecord("c", "W");
  file += ClauseUserFile::MakeRecord("cut", "V").left(9);  // ends the list
  const auto entries = ClauseUserFile::Parse(file);
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].description, QByteArray("a"));
  EXPECT_EQ(entries[1].description, QByteArray("c"));
}

TEST_F(ClauseUserFileTest, DeleteAndRenameKeepTheOtherRecords) {
  for (const char* name : {"first", "second", "third"})
    ASSERT_TRUE(ClauseUserFile::Append(path(), name, QByteArray(name) + "-data"));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  const QByteArray first = ClauseUserFile::MakeRecord("first", "first-data");

  ASSERT_TRUE(ClauseUserFile::Delete(path(), 0));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before.mid(first.size()));
  f.close();

  ASSERT_TRUE(ClauseUserFile::Rename(path(), 1, "renamed"));
  const auto entries = ClauseUserFile::Read(path());
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].record, ClauseUserFile::MakeRecord("second", "second-data"));
  EXPECT_EQ(entries[1].description, QByteArray("renamed"));
  EXPECT_EQ(entries[1].data, QByteArray("third-data"));

  EXPECT_FALSE(ClauseUserFile::Delete(path(), 5));
  EXPECT_FALSE(ClauseUserFile::Delete(dir.filePath("missing.zqr"), 0));
  EXPECT_TRUE(ClauseUserFile::Read(dir.filePath("missing.zqr")).isEmpty());
}

TEST(ClauseTime, ShownValuesToNanoseconds) {
  struct Case {
    double shown;
    int unit;
    uint64_t ns;
  } const cases[] = {
      {100, 0, 100},   {0.001, 1, 1}, {1.5, 1, 1500}, {0.3, 2, 300000}, {999.999, 3, 999999000000ull},
      {4.35, 1, 4350}, {0, 2, 0},     {-5, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClauseTime::ToNanoseconds(c.shown, c.unit), c.ns) << c.shown << " " << c.unit;
  EXPECT_DOUBLE_EQ(ClauseTime::ToNanosecondsF(0.001, 1), 1.0);

  struct Back {
    uint64_t ns;
    double shown;
    int unit;
  } const backs[] = {{1500, 1.5, 1}, {1000000, 1, 2}, {999, 999, 0}, {5000000000000ull, 5000, 3}};
  for (const Back& b : backs) {
    double shown;
    int unit;
    ClauseTime::FromNanoseconds(b.ns, &shown, &unit);
    EXPECT_DOUBLE_EQ(shown, b.shown);
    EXPECT_EQ(unit, b.unit);
  }
}
