#include "widgets/graphic/GraphicRecords.h"

#include <QtEndian>
#include <cstring>

namespace {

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
  qToLittleEndian<qint32>(record.viewMode, out);
  qToLittleEndian<quint64>(record.lastPoints, out + 8);
  qToLittleEndian<quint64>(record.period, out + 16);
  qToLittleEndian<quint64>(record.xStart, out + 24);
  qToLittleEndian<quint64>(record.xEnd, out + 32);
  PutDouble(record.userYMin, out + 40);
  PutDouble(record.userYMax, out + 48);
  out[56] = record.userYRange ? 1 : 0;
  qToLittleEndian<qint32>(record.seriesCount, out + 60);
  WriteLatin1Field(record.xUnit, out + 64, kUnitBytes);
  WriteLatin1Field(record.yUnit, out + 96, kUnitBytes);
}

GraphicViewRecord GraphicViewRecord::Decode(const uchar* in) {
  GraphicViewRecord record;
  record.viewMode = qFromLittleEndian<qint32>(in);
  record.lastPoints = qFromLittleEndian<quint64>(in + 8);
  record.period = qFromLittleEndian<quint64>(in + 16);
  record.xStart = qFromLittleEndian<quint64>(in + 24);
  record.xEnd = qFromLittleEndian<quint64>(in + 32);
  record.userYMin = GetDouble(in + 40);
  record.userYMax = GetDouble(in + 48);
  record.userYRange = in[56] != 0;
  record.seriesCount = qFromLittleEndian<qint32>(in + 60);
  record.xUnit = ReadLatin1Field(in + 64, kUnitBytes);
  record.yUnit = ReadLatin1Field(in + 96, kUnitBytes);
  return record;
}

void GraphicStoredStyle::Encode(const GraphicStoredStyle& stored, uchar* out) {
  std::memset(out, 0, kSize);
  const QColor& colour = stored.style.colour;
  const QRgba64 rgba = colour.rgba64();
  qToLittleEndian<qint32>(colour.isValid() ? qint32(QColor::Rgb) : qint32(QColor::Invalid), out);
  qToLittleEndian<quint16>(rgba.alpha(), out + 4);
  qToLittleEndian<quint16>(rgba.red(), out + 6);
  qToLittleEndian<quint16>(rgba.green(), out + 8);
  qToLittleEndian<quint16>(rgba.blue(), out + 10);
  qToLittleEndian<qint32>(stored.style.styleFlag, out + 16);
  qToLittleEndian<qint32>(stored.style.lineWidth, out + 20);
  out[24] = stored.hidden ? 1 : 0;
}

GraphicStoredStyle GraphicStoredStyle::Decode(const uchar* in) {
  GraphicStoredStyle stored;
  if (qFromLittleEndian<qint32>(in) == qint32(QColor::Rgb)) {
    stored.style.colour =
        QColor::fromRgba64(qFromLittleEndian<quint16>(in + 6), qFromLittleEndian<quint16>(in + 8),
                           qFromLittleEndian<quint16>(in + 10), qFromLittleEndian<quint16>(in + 4));
  }
  stored.style.styleFlag = qFromLittleEndian<qint32>(in + 16);
  stored.style.lineWidth = qFromLittleEndian<qint32>(in + 20);
  stored.hidden = in[24] != 0;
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
