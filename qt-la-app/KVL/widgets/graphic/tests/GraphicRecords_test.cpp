#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "widgets/graphic/GraphicRecords.h"

namespace {

QByteArray Hex(const uchar* bytes, int offset, int length) {
  return QByteArray(reinterpret_cast<const char*>(bytes) + offset, length).toHex();
}

// The byte images field by field: little-endian, at their offsets.
TEST(GraphicRecords, ImagesHoldEachFieldAtItsOffset) {
  uchar point[GraphicPoint::kSize];
  GraphicPoint::Encode({0x0102030405060708ull, 1.0}, point);
  uchar header[GraphicStoreHeader::kSize];
  GraphicStoreHeader::Encode({1, 2, 8, 64}, header);
  GraphicViewRecord record;
  record.viewMode = 3;
  record.lastPoints = 0x1122;
  record.period = 5000000000ull;
  record.xStart = 7;
  record.xEnd = 9;
  record.userYMin = -2.0;
  record.userYMax = 0.5;
  record.userYRange = true;
  record.seriesCount = 3;
  record.xUnit = "s";
  record.yUnit = QString(40, QChar('V'));
  uchar view[GraphicViewRecord::kSize];
  std::memset(view, 0xEE, sizeof view);
  GraphicViewRecord::Encode(record, view);
  GraphicStoredStyle style;
  style.style = {QColor(255, 127, 39), 2, 3};
  style.hidden = true;
  uchar stored[GraphicStoredStyle::kSize];
  GraphicStoredStyle::Encode(style, stored);
  GraphicSeriesHeader series{QString(70, QChar('n')), 4097};
  uchar seriesHeader[GraphicSeriesHeader::kSize];
  GraphicSeriesHeader::Encode(series, seriesHeader);

  struct Case {
    const char* field;
    const uchar* bytes;
    int offset;
    int length;
    const char* hex;
  };
  const Case cases[] = {
      {"point x", point, 0, 8, "0807060504030201"},
      {"point y", point, 8, 8, "000000000000f03f"},
      {"header", header, 0, 16, "01000000020000000800000040000000"},
      {"view mode and reserved", view, 0, 8, "0300000000000000"},
      {"last points", view, 8, 8, "2211000000000000"},
      {"period", view, 16, 8, "00f2052a01000000"},
      {"x start, x end", view, 24, 16, "07000000000000000900000000000000"},
      {"user y min", view, 40, 8, "00000000000000c0"},
      {"user y max", view, 48, 8, "000000000000e03f"},
      {"user range on, reserved, series count", view, 56, 8, "0100000003000000"},
      {"x unit", view, 64, 2, "7300"},
      {"y unit cut to 31 and ended", view, 125, 3, "565600"},
      {"colour kind (RGB) and ARGB in 16 bits", stored, 0, 12, "01000000ffffffff7f7f2727"},
      {"style flag, width, hidden", stored, 16, 9, "020000000300000001"},
      {"series name cut to 63 and ended", seriesHeader, 62, 2, "6e00"},
      {"point count", seriesHeader, 64, 8, "0110000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes, c.offset, c.length), QByteArray(c.hex)) << c.field;

  // And back.
  const GraphicViewRecord back = GraphicViewRecord::Decode(view);
  EXPECT_EQ(back.period, record.period);
  EXPECT_EQ(back.userYMin, -2.0);
  EXPECT_TRUE(back.userYRange);
  EXPECT_EQ(back.yUnit, QString(31, QChar('V')));
  const GraphicStoredStyle styleBack = GraphicStoredStyle::Decode(stored);
  EXPECT_EQ(styleBack.style.colour, QColor(255, 127, 39));
  EXPECT_EQ(styleBack.style.lineWidth, 3);
  EXPECT_TRUE(styleBack.hidden);
  EXPECT_EQ(GraphicSeriesHeader::Decode(seriesHeader).pointCount, 4097u);
  // A stored colour of another kind is no colour: the series keeps its own.
  stored[0] = 2;
  EXPECT_FALSE(GraphicStoredStyle::Decode(stored).style.colour.isValid());
}

}  // namespace
