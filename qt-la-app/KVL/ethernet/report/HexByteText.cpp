#include "ethernet/report/HexByteText.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr int kMaxListBytes = 8;
}

void ParseHexByteList(const QString& text, int* values, int* count) {
  if (count) *count = 0;
  if (!values) return;
  const QStringList items = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  int found = 0;
  for (int i = 0; i < std::min(int(items.size()), kMaxListBytes); ++i) {
    bool ok = false;
    const qulonglong value = items[i].toULongLong(&ok, 16);
    if (ok) values[found++] = int(value & 0xFF);
  }
  if (count) *count = found;
}

QString FormatHexByteList(const int* values, int count) {
  if (!values || count <= 0) return QString();
  QStringList items;
  for (int i = 0; i < std::min(count, kMaxListBytes); ++i)
    items << QString::number(values[i] & 0xFF, 16).toUpper();
  return items.join(QLatin1Char(' '));
}

quint64 BigEndianValue(const QByteArray& bytes, int n) {
  const int take = std::min(n, int(bytes.size()));
  quint64 value = 0;
  for (int i = 0; i < take; ++i) value = (value << 8) | quint8(bytes[i]);
  return value;
}
