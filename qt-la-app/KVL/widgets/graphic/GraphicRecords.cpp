#include "widgets/graphic/GraphicRecords.h"

#include <QtEndian>
#include <cstring>

namespace {

// Field offsets of the byte images; each record's last field ends at its size.
namespace view {
constexpr int kMode = 0, kLastPoints = 8, kPeriod = 16, kXStart = 24, kXEnd = 32, kUserYMin = 40,
              kUserYMax = 48, kUserYRange = 56, kSeriesCount = 60, kXUnit = 64, kYUnit = 96;
static_assert(kYUnit + GraphicViewRecord::kUnitBytes == GraphicViewRecord::kSize, "view record is 128 bytes");
}  // namespace view
namespace style {
constexpr int kColourSpec = 0, kAlpha = 4, kRed = 6, kGreen = 8, kBlue = 10, kFlag = 16, kWidth = 20,
              kHidden = 24;
static_assert(kHidden + 1 + 3 == GraphicStoredStyle::kSize, "stored style is 28 bytes");
}  // namespace style
static_assert(GraphicSeriesHeader::kNameBytes + 8 == GraphicSeriesHeader::kSize, "series header is 72 bytes");
static_assert(8 + 8 == GraphicPoint::kSize && 4 * 4 == GraphicStoreHeader::kSize,
              "point and store header sizes");

void PutDouble(double value, uchar* out) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  qToLittleEndian<quint64>(bits, out);
}

double GetDouble(const uchar* in) {
  const quint64 bits = qFromLittleEndian<quint64>(in);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void WriteLatin1Field(const QString& text, uchar* out, int bytes) {
  std::memset(out, 0, size_t(bytes));
  const QByteArray latin1 = text.left(bytes - 1).toLatin1();
  std::memcpy(out, latin1.constData(), size_t(qMin(latin1.size(), bytes - 1)));
}

QString ReadLatin1Field(const uchar* in, int bytes) {
  int length = 0;
  while (length < bytes && in[length] != 0) ++length;
  return QString::fromLatin1(reinterpret_cast<const char*>(in), length);
}

void GraphicPoint::Encode(const GraphicPoint& point, uchar* out) {
  qToLittleEndian<quint64>(point.x, out);
  PutDouble(point.y, out + 8);
}

GraphicPoint GraphicPoint::Decode(const uchar* in) {
  GraphicPoint point;
  point.x = qFromLittleEndian<quint64>(in);
  point.y = GetDouble(in + 8);
  return point;
}

void GraphicStoreHeader::Encode(const GraphicStoreHeader& header, uchar* out) {
  qToLittleEndian<qint32>(header.layoutMode, out);
  qToLittleEndian<qint32>(header.mainViewIndex, out + 4);
  qToLittleEndian<qint32>(header.viewCount, out + 8);
  qToLittleEndian<qint32>(header.seriesTotal, out + 12);
}

GraphicStoreHeader GraphicStoreHeader::Decode(const uchar* in) {
  GraphicStoreHeader header;
  header.layoutMode = qFromLittleEndian<qint32>(in);
  header.mainViewIndex = qFromLittleEndian<qint32>(in + 4);
  header.viewCount = qFromLittleEndian<qint32>(in + 8);
  header.seriesTotal = qFromLittleEndian<qint32>(in + 12);
  return header;
}

void GraphicViewRecord::Encode(const GraphicViewRecord& record, uchar* out) {
  std::memset(out, 0, kSize);
  qToLittleEndian<qint32>(record.viewMode, out + view::kMode);
  qToLittleEndian<quint64>(record.lastPoints, out + view::kLastPoints);
  qToLittleEndian<quint64>(record.period, out + view::kPeriod);
  qToLittleEndian<quint64>(record.xStart, out + view::kXStart);
  qToLittleEndian<quint64>(record.xEnd, out + view::kXEnd);
  PutDouble(record.userYMin, out + view::kUserYMin);
  PutDouble(record.userYMax, out + view::kUserYMax);
  out[view::kUserYRange] = record.userYRange ? 1 : 0;
  qToLittleEndian<qint32>(record.seriesCount, out + view::kSeriesCount);
  WriteLatin1Field(record.xUnit, out + view::kXUnit, kUnitBytes);
  WriteLatin1Field(record.yUnit, out + view::kYUnit, kUnitBytes);
}

GraphicViewRecord GraphicViewRecord::Decode(const uchar* in) {
  GraphicViewRecord record;
  record.viewMode = qFromLittleEndian<qint32>(in + view::kMode);
  record.lastPoints = qFromLittleEndian<quint64>(in + view::kLastPoints);
  record.period = qFromLittleEndian<quint64>(in + view::kPeriod);
  record.xStart = qFromLittleEndian<quint64>(in + view::kXStart);
  record.xEnd = qFromLittleEndian<quint64>(in + view::kXEnd);
  record.userYMin = GetDouble(in + view::kUserYMin);
  record.userYMax = GetDouble(in + view::kUserYMax);
  record.userYRange = in[view::kUserYRange] != 0;
  record.seriesCount = qFromLittleEndian<qint32>(in + view::kSeriesCount);
  record.xUnit = ReadLatin1Field(in + view::kXUnit, kUnitBytes);
  record.yUnit = ReadLatin1Field(in + view::kYUnit, kUnitBytes);
  return record;
}

void GraphicStoredStyle::Encode(const GraphicStoredStyle& stored, uchar* out) {
  std::memset(out, 0, kSize);
  const QColor& colour = stored.style.colour;
  const QRgba64 rgba = colour.rgba64();
  qToLittleEndian<qint32>(colour.isValid() ? qint32(QColor::Rgb) : qint32(QColor::Invalid),
                          out + style::kColourSpec);
  qToLittleEndian<quint16>(rgba.alpha(), out + style::kAlpha);
  qToLittleEndian<quint16>(rgba.red(), out + style::kRed);
  qToLittleEndian<quint16>(rgba.green(), out + style::kGreen);
  qToLittleEndian<quint16>(rgba.blue(), out + style::kBlue);
  qToLittleEndian<qint32>(stored.style.styleFlag, out + style::kFlag);
  qToLittleEndian<qint32>(stored.style.lineWidth, out + style::kWidth);
  out[style::kHidden] = stored.hidden ? 1 : 0;
}

GraphicStoredStyle GraphicStoredStyle::Decode(const uchar* in) {
  GraphicStoredStyle stored;
  if (qFromLittleEndian<qint32>(in + style::kColourSpec) == qint32(QColor::Rgb)) {
    stored.style.colour = QColor::fromRgba64(
        qFromLittleEndian<quint16>(in + style::kRed), qFromLittleEndian<quint16>(in + style::kGreen),
        qFromLittleEndian<quint16>(in + style::kBlue), qFromLittleEndian<quint16>(in + style::kAlpha));
  }
  stored.style.styleFlag = qFromLittleEndian<qint32>(in + style::kFlag);
  stored.style.lineWidth = qFromLittleEndian<qint32>(in + style::kWidth);
  stored.hidden = in[style::kHidden] != 0;
  return stored;
}

void GraphicSeriesHeader::Encode(const GraphicSeriesHeader& header, uchar* out) {
  WriteLatin1Field(header.name, out, kNameBytes);
  qToLittleEndian<quint64>(header.pointCount, out + kNameBytes);
}

GraphicSeriesHeader GraphicSeriesHeader::Decode(const uchar* in) {
  GraphicSeriesHeader header;
  header.name = ReadLatin1Field(in, kNameBytes);
  header.pointCount = qFromLittleEndian<quint64>(in + kNameBytes);
  return header;
}
