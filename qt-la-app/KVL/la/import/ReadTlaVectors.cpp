#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/import/ImportLineReader.h"
#include "la/import/ImportReaders.h"
#include "la/import/ImportTextFields.h"
#include "la/import/cImportConverter.h"

namespace {

enum Kind { kTime = 0, kValue = 1, kSampleNumber = 2, kSingleBit = 3, kBad = 4 };

struct Column {
  QString name;
  int kind = kValue;
  int radix = 2;
  int width = 0;
};

// NAME[high:low](RADIX), NAME[bit](RADIX), Timestamp or Sample.
Column ParseTlaColumnDef(const QByteArray& title) {
  Column c;
  const int open = title.indexOf('[');
  c.name = QString::fromLatin1(open < 0 ? title : title.left(open));
  if (c.name.compare(QLatin1String("Timestamp"), Qt::CaseInsensitive) == 0) {
    c.kind = kTime;
    return c;
  }
  if (c.name.compare(QLatin1String("Sample"), Qt::CaseInsensitive) == 0) {
    c.kind = kSampleNumber;
    return c;
  }
  const int close = open < 0 ? -1 : title.indexOf(']', open);
  const QByteArray range = open < 0 ? QByteArray() : title.mid(open + 1, close < 0 ? -1 : close - open - 1);
  const int colon = range.indexOf(':');
  if (colon >= 0) {
    const qint64 high = std::strtol(range.left(colon).constData(), nullptr, 10);
    const qint64 low = std::strtol(range.mid(colon + 1).constData(), nullptr, 10);
    // A low:high range is refused; a bus wider than a sample word is
    // refused by the caller.
    c.kind = high >= low ? kValue : kBad;
    c.width = int(qMin<qint64>(high - low + 1, cImportConverter::kMaxChannels + 1));
  } else {
    c.kind = kSingleBit;
    c.width = 1;
  }
  const int radixOpen = title.indexOf('(', close < 0 ? 0 : close);
  const int radixClose = radixOpen < 0 ? -1 : title.indexOf(')', radixOpen);
  const QByteArray radix =
      radixClose < 0 ? QByteArray() : title.mid(radixOpen + 1, radixClose - radixOpen - 1);
  c.radix = radix == "HEX" ? 1 : radix == "BIN" ? 0 : 2;
  return c;
}

}  // namespace

bool ReadTlaVectors(cImportConverter& converter, const QString& source, const QString& output) {
  converter.StartRead();
  converter.m_bOk = 0;
  converter.m_dSampleRate = 1000000000;
  ImportLineReader file(source);
  if (!file.IsOpen() || !file.Next()) return false;
  if (!ImportTextFields::StartsWithNoCase(file.Line(), "[Vectors]")) return false;
  if (!file.Next()) return false;
  QByteArray titleLine(file.Line(), int(qMin<qint64>(file.Length(), 1023)));
  while (titleLine.endsWith('\n') || titleLine.endsWith('\r')) titleLine.chop(1);
  const QList<QByteArray> titles = titleLine.split('\t');
  if (titles.size() > cImportConverter::kMaxColumns) return false;

  std::vector<Column> columns;
  int timeColumn = -1;
  int firstBit = 0;
  for (const QByteArray& title : titles) {
    Column c = ParseTlaColumnDef(title);
    if (c.kind == kBad) return false;
    if (c.kind == kTime) timeColumn = int(columns.size());
    // A single bit, after a bus or not, takes the next free channel and is
    // read like a one-bit bus.
    if (c.kind == kSingleBit) c.kind = kValue;
    if (c.kind == kValue) {
      if (firstBit + c.width > cImportConverter::kMaxChannels) return false;
      if (!converter.AddChannelLabel(c.name, c.width, firstBit)) return false;
      firstBit += c.width;
    }
    columns.push_back(c);
  }
  if (timeColumn < 0 || columns.empty()) return false;

  quint64 time = 0;
  bool first = true;
  while (file.Next()) {
    const char* p = file.Line();
    quint64 word = 0;
    int bit = 0;
    quint64 duration = 0;
    for (size_t k = 0; k < columns.size() && *p; ++k) {
      const char* end = p;
      while (*end && *end != '\t' && *end != '\n') ++end;
      const Column& c = columns[k];
      if (int(k) == timeColumn) {
        // The time from the line before to this one; without a unit it
        // counts nanoseconds.
        duration = ImportTextFields::ToPs(std::atof(p) * ImportTextFields::PsPerUnit(p, end, 1e3));
      } else if (c.kind == kValue && bit < 64) {
        const quint64 v = quint32(cImportConverter::ParseValue(p, c.radix));
        const quint64 mask = c.width >= 64 ? ~quint64(0) : (quint64(1) << c.width) - 1;
        word |= (v & mask) << bit;
      }
      if (c.kind == kValue) bit += c.width;
      p = *end ? end + 1 : end;
    }
    if (!first) time += duration;
    first = false;
    converter.AddRow(time, word);
  }
  converter.FinishRows();
  const bool ok =
      converter.RowCount() > 0 && converter.Store()->Count() > 0 && converter.WritePageFile(output);
  converter.m_bOk = ok ? 1 : 0;
  return ok;
}
