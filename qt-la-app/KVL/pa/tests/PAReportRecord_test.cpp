#include "pa/PAReportRecord.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include <limits>

namespace {

PAReportRecord FullRow() {
  PAReportRecord row;
  row.timeStamp = 0x0102030405060708ull;
  row.flags = 0x9F;
  row.listId = 1;
  row.cells[0] = QVariant(qint32(-7));
  row.cells[1] = QVariant(quint32(0xFFFFFFFFu));
  row.cells[2] = QVariant(std::numeric_limits<qint64>::min());
  row.cells[3] = QVariant(quint64(0xFEDCBA9876543210ull));
  row.cells[4] = QVariant(2.5);
  row.cells[5] = QVariant(true);
  row.cells[6] = QVariant(QString::fromUtf8("ACK \xC3\xA9"));
  row.cells[7] = QVariant(QByteArray("\x00\x12\xAB", 3));
  row.cells[8] = QVariant(QByteArray());
  row.cells[9] = QVariant(QString());
  row.cells[19] = QVariant(QStringList{"a", "b"});  // any other streamable type
  return row;
}

TEST(PAReportRecord, ImageRoundTripsEveryCellType) {
  const PAReportRecord row = FullRow();
  QByteArray image("prefix");
  const int n = row.WriteImage(image);
  EXPECT_EQ(n, image.size() - 6);
  EXPECT_EQ(qFromLittleEndian<quint32>(image.constData() + 6), quint32(n - 4));
  PAReportRecord back;
  back.cells[12] = QVariant(5);  // stale content goes
  EXPECT_EQ(back.ReadImage(image.constData() + 6, image.size() - 6), n);
  EXPECT_EQ(back, row);
  EXPECT_EQ(back.cells[6].userType(), int(QMetaType::QString));
  EXPECT_FALSE(back.cells[12].isValid());
}

TEST(PAReportRecord, EmptyRowImageIsFifteenBytes) {
  PAReportRecord row;
  row.timeStamp = PAReportRecord::kNoTime;
  QByteArray image;
  EXPECT_EQ(row.WriteImage(image), 15);
  EXPECT_EQ(image, QByteArray("\x0B\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\xFF", 15));
}

TEST(PAReportRecord, DamagedImagesAreRefused) {
  QByteArray image;
  FullRow().WriteImage(image);
  PAReportRecord back;
  for (int cut = 0; cut < image.size(); ++cut) {
    QByteArray shortImage = image.left(cut);
    EXPECT_EQ(back.ReadImage(shortImage.constData(), shortImage.size()), -1) << cut;
  }
  auto patched = [](QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
  };
  PAReportRecord one;
  one.cells[3] = QVariant(qint32(9));
  QByteArray small;
  one.WriteImage(small);  // length, 8 + 2 header bytes, entry at 14: type, cell, 4 bytes, end at 20
  const QByteArray damaged[] = {
      patched(small, 15, 20),                 // cell number past the last cell
      patched(small, 14, 0),                  // unknown type
      patched(small, 14, 7),                  // text whose length runs past the end
      patched(small, 0, char(small.size())),  // length claims more than there is
      patched(small, 0, 5),                   // length shorter than the fixed part
      patched(small, 20, 0x33),               // no end marker
  };
  for (const QByteArray& d : damaged) {
    EXPECT_EQ(back.ReadImage(d.constData(), d.size()), -1) << d.toHex().constData();
    EXPECT_FALSE(back.cells[3].isValid());
  }
  EXPECT_EQ(back.ReadImage(nullptr, 0), -1);
  EXPECT_EQ(back.ReadImage(small.constData(), small.size()), small.size());
}

TEST(PAReportRecord, PatternMatch) {
  PAReportRecord row;
  row.cells[0] = QVariant(QByteArray("Write Data"));
  row.cells[2] = QVariant(quint64(4660));
  row.cells[5] = QVariant(QStringLiteral("NACK"));

  auto pattern = [](int column, int cell, const QString& text) {
    PAReportRecord p;
    p.flags = quint8(column);
    p.cells[cell] = text;
    return p;
  };
  struct Case {
    const char* what;
    PAReportRecord pattern;
    bool matches;
  } cases[] = {
      {"any cell, text in cell 5", pattern(0, 0, "nack"), true},
      {"any cell, bytes as text", pattern(0, 0, "data"), true},
      {"any cell, number", pattern(0, 0, "466"), true},
      {"any cell, absent text", pattern(0, 0, "read"), false},
      {"any cell, empty pattern", PAReportRecord(), false},
      {"column 6 holds it", pattern(6, 5, "ACK"), true},
      {"column 1 does not", pattern(1, 0, "ACK"), false},
      {"column empty in the row", pattern(2, 1, "x"), false},
      {"column empty in the pattern", pattern(3, 0, "4660"), false},
      {"column beyond the cells", pattern(21, 0, "x"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(row.MatchesPattern(c.pattern), c.matches) << c.what;
  EXPECT_TRUE(ListElementMatches(row, pattern(3, 2, "66")));
}

TEST(PAReportRecord, ClearEmptiesCellsOnly) {
  PAReportRecord row = FullRow();
  row.Clear();
  EXPECT_EQ(row.timeStamp, 0x0102030405060708ull);
  EXPECT_EQ(row.flags, 0x9F);
  EXPECT_EQ(row.listId, 1);
  for (const QVariant& c : row.cells) EXPECT_FALSE(c.isValid());
}

}  // namespace
