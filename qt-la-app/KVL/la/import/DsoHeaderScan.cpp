#include "la/import/DsoHeaderScan.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace {

QString Clean(QString cell) {
  cell.remove(QLatin1Char('"'));
  cell.remove(QLatin1Char('\''));
  cell.remove(QLatin1Char(' '));
  return cell;
}

bool IsOneOf(const QString& cell, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (cell.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

DsoHeaderScan DsoHeaderScan::Scan(const QList<QByteArray>& lines) {
  DsoHeaderScan r;
  if (lines.size() < kLines) return r;
  QStringList text;
  for (int i = 0; i < kLines; ++i) text << QString::fromUtf8(lines[i]);
  char sep = 0;
  for (const QString& line : text) {
    if (line.contains(','))
      sep = ',';
    else if (line.contains(' '))
      sep = ' ';
    else if (line.contains('\t'))
      sep = '\t';
    else if (line.contains(';'))
      sep = ';';
    if (sep) break;
  }
  if (!sep) return r;
  r.scanned = true;
  r.separator = sep;

  for (int row = 0; row < kLines && !r.intervalFound; ++row) {
    const QStringList fields = text[row].split(QLatin1Char(sep));
    int key = 0;  // 1 interval, 2 rate
    for (int c = 0; c < fields.size(); ++c) {
      const QString cell = Clean(fields[c]);
      if (key) {
        const double v = std::atof(cell.toLatin1().constData());
        const double seconds = key == 1 ? v : 1.0 / v;
        const double ps = seconds * 1e12;
        // Only an interval a page can hold is taken.
        if (std::isfinite(ps) && ps > 0 && ps < 9.2e18) {
          r.intervalFound = true;
          r.rateKey = key == 2;
          r.intervalSeconds = seconds;
          r.intervalPs = std::llround(ps);
          r.rateRefRow = row + 1;
          r.rateRefColumn = c;
        }
        break;
      }
      if (IsOneOf(cell, {"SampleInterval", "SamplingInterval"}))
        key = 1;
      else if (IsOneOf(cell, {"SampleRate", "SamplingRate"}))
        key = 2;
    }
    if (key) break;
  }

  for (int row = 0; row < kLines && !r.triggerFound; ++row) {
    const QStringList fields = text[row].split(QLatin1Char(sep));
    bool key = false;
    bool stop = false;
    for (int c = 0; c < fields.size(); ++c) {
      const QString cell = Clean(fields[c]);
      if (key) {
        bool ok = false;
        const int v = cell.trimmed().toInt(&ok);
        const int value = ok ? v : 0;
        if (value != -1) {
          r.triggerFound = true;
          r.triggerRow = value;
          r.triggerRefRow = row + 1;
          r.triggerRefColumn = c;
          stop = true;
        }
        key = false;
        if (stop) break;
        continue;
      }
      key = IsOneOf(cell, {"TriggerPosition", "TriggerPoint", "TriggerPos", "TrigPos"});
    }
  }
  return r;
}

DsoHeaderScan DsoHeaderScan::ScanFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return DsoHeaderScan();
  QList<QByteArray> lines;
  while (lines.size() < kLines) {
    const QByteArray line = file.readLine(1 << 20);
    if (line.isEmpty()) break;
    lines << line;
  }
  return Scan(lines);
}
