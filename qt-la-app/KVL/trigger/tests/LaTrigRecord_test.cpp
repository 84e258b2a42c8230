#include <gtest/gtest.h>
#include <QBuffer>
#include <QDataStream>
#include <cstring>

#include "core/pagefile/zQDataStream.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/LaTrigRecordTable.h"

namespace {

LaTrigRecord Filled(uint8_t seed) {
  LaTrigRecord r;
  for (int i = 0; i < LaTrigRecord::kSize; ++i) r.bytes[i] = uint8_t(seed + i * 7);
  return r;
}

}  // namespace

TEST(LaTrigRecord, DefaultedRecordStartsWithSizeAndKind) {
  LaTrigRecord r = Filled(3);
  r.ResetDefault();
  const uint8_t head[4] = {0xF0, 0x08, 0x65, 0x00};
  EXPECT_EQ(0, std::memcmp(r.bytes, head, 4));
  EXPECT_EQ(2288, r.recordSize());
  EXPECT_EQ(101, r.kind());
  for (int i = 4; i < LaTrigRecord::kSize; ++i) ASSERT_EQ(0, r.bytes[i]) << i;
}

TEST(LaTrigRecord, HeaderFieldsAreLittleEndianAtTheirOffsets) {
  LaTrigRecord r;
  r.Clear();
  r.setFlags(0x04030201);
  r.setDelay(0x1122334455667788ull);
  r.setPassCount(-2);
  r.setTriggerType(32);
  r.setSampleRate(500000000);
  r.setStateButton(2, int32_t(0x80010003u));
  r.setRateStamp(200000000);
  const struct {
    int offset;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {4, {0x01, 0x02, 0x03, 0x04}},
      {8, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
      {24, {0xFE, 0xFF, 0xFF, 0xFF}},
      {28, {32, 0, 0, 0}},
      {32, {0x00, 0x65, 0xCD, 0x1D, 0, 0, 0, 0}},
      {56, {0x03, 0x00, 0x01, 0x80}},
      {232, {0x00, 0xC2, 0xEB, 0x0B, 0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(c.bytes[i], r.bytes[c.offset + int(i)]) << "offset " << c.offset << " + " << i;
  EXPECT_EQ(-1, r.stateButton(16)) << "outside the table";
}

TEST(LaTrigRecordTable, GetRecordKeepsRateAndCaptureFlags) {
  LaTrigRecordTable table;
  LaTrigRecord entry = Filled(9);
  entry.setFlags(0x00000001);
  entry.setSampleRate(100000000);
  ASSERT_TRUE(table.SetRecord(5, entry));

  LaTrigRecord current = Filled(200);
  current.setFlags(0x0000000E);
  current.setSampleRate(500000000);
  ASSERT_TRUE(table.GetRecord(5, &current));

  EXPECT_EQ(0x0000000Fu, current.flags());
  EXPECT_EQ(500000000u, current.sampleRate());
  for (int i = 0; i < LaTrigRecord::kSize; ++i) {
    if ((i >= 4 && i < 8) || (i >= 32 && i < 40)) continue;
    ASSERT_EQ(entry.bytes[i], current.bytes[i]) << i;
  }
  EXPECT_FALSE(table.GetRecord(53, &current));
  EXPECT_FALSE(table.GetRecord(-1, &current));
  EXPECT_FALSE(table.SetRecord(53, entry));
}

TEST(LaTrigRecordTable, StreamRoundTripAndEmptyForm) {
  LaTrigRecordTable table;
  for (int i = 0; i < LaTrigRecordTable::kTypeCount; ++i) table.SetRecord(i, Filled(uint8_t(i)));
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    table.WriteTo(out);
  }
  ASSERT_EQ(4 + 53 * 2288, bytes.size());
  EXPECT_EQ(QByteArray::fromHex("00000035"), bytes.left(4)) << "count is big-endian";

  LaTrigRecordTable back;
  QDataStream in(bytes);
  ASSERT_TRUE(back.ReadFrom(in));
  for (int i = 0; i < LaTrigRecordTable::kTypeCount; ++i)
    ASSERT_EQ(0, std::memcmp(back.at(i).bytes, table.at(i).bytes, 2288)) << i;

  QByteArray empty;
  {
    QDataStream out(&empty, QIODevice::WriteOnly);
    LaTrigRecordTable::WriteEmpty(out);
  }
  QDataStream emptyIn(empty);
  ASSERT_TRUE(back.ReadFrom(emptyIn));
  EXPECT_EQ(0, back.at(0).bytes[0]) << "count 0 leaves the table zeroed";
}

TEST(LaTrigRecordTable, ExtraRecordsAreConsumedAndDropped) {
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(60);
    for (int i = 0; i < 60; ++i) {
      LaTrigRecord r = Filled(uint8_t(i));
      out.writeRawData(reinterpret_cast<const char*>(r.bytes), 2288);
    }
    out << qint32(0x12345678);
  }
  LaTrigRecordTable table;
  QDataStream in(bytes);
  ASSERT_TRUE(table.ReadFrom(in));
  EXPECT_EQ(Filled(52).bytes[100], table.at(52).bytes[100]);
  qint32 after = 0;
  in >> after;
  EXPECT_EQ(0x12345678, after) << "stream positioned after the 60th record";
}

TEST(LaTrigRecordTable, DamagedStreamsFailWithoutOverrunning) {
  struct Case {
    const char* name;
    qint32 count;
    int recordsPresent;
    int extraBytes;
    bool ok;
  };
  const Case cases[] = {
      {"negative count", -5, 0, 0, true},
      {"huge count, two records", 0x7FFFFFFF, 2, 0, false},
      {"truncated third record", 3, 2, 1000, false},
  };
  for (const Case& c : cases) {
    QByteArray bytes;
    {
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out << c.count;
      for (int i = 0; i < c.recordsPresent; ++i) {
        LaTrigRecord r = Filled(uint8_t(i + 1));
        out.writeRawData(reinterpret_cast<const char*>(r.bytes), 2288);
      }
      QByteArray tail(c.extraBytes, char(0x55));
      out.writeRawData(tail.constData(), tail.size());
    }
    LaTrigRecordTable table;
    QDataStream in(bytes);
    EXPECT_EQ(c.ok, table.ReadFrom(in)) << c.name;
    if (c.recordsPresent > 0) {
      EXPECT_EQ(Filled(2).bytes[7], table.at(1).bytes[7]) << c.name << ": complete records kept";
    }
    EXPECT_EQ(0, table.at(2).bytes[7]) << c.name << ": partial record not taken";
  }
}

TEST(LaTrigRecordTable, PageStreamRoundTrip) {
  LaTrigRecordTable table;
  for (int i = 0; i < LaTrigRecordTable::kTypeCount; ++i) table.SetRecord(i, Filled(uint8_t(3 * i)));
  QByteArray bytes;
  {
    zQDataStream out(&bytes, QIODevice::WriteOnly);
    out.SetCompressed(true);
    table.WriteTo(out);
    LaTrigRecordTable::WriteEmpty(out);
    ASSERT_TRUE(out.Close());
  }
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  in.SetCompressed(true);
  LaTrigRecordTable back;
  ASSERT_TRUE(back.ReadFrom(in));
  for (int i = 0; i < LaTrigRecordTable::kTypeCount; ++i)
    ASSERT_EQ(0, std::memcmp(back.at(i).bytes, table.at(i).bytes, 2288)) << i;
  ASSERT_TRUE(back.ReadFrom(in));
  EXPECT_EQ(0, back.at(7).bytes[3]) << "the empty form";
  in.Close();
}
