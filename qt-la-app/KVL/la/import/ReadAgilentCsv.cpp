#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/import/ImportLineReader.h"
#include "la/import/ImportReaders.h"
#include "la/import/ImportTextFields.h"
#include "la/import/cImportConverter.h"

namespace {

using ImportTextFields::StartsWithNoCase;

enum Kind { kTime = 0, kValue = 1, kSampleNumber = 2 };

struct Column {
  int kind = kTime;
  int radix = 0;
  int width = 0;
  int exponent = 0;
};

// COLUMN "name" WORD WORD ...; the name is empty without quotes.
Column ParseColumn(const char* line, QString* name) {
  Column c;
  const char* open = std::strchr(line, '"');
  const char* close = open ? std::strchr(open + 1, '"') : nullptr;
  if (!close) {
    name->clear();
    close = line + std::strlen(line) - 1;
  } else {
    *name = QString::fromLatin1(open + 1, int(close - open - 1));
  }
  const char* p = *close ? close + 1 : close;
  bool kindSeen = false;
  while (*p) {
    while (*p == ' ' || *p == ',' || *p == '\t') ++p;
    if (!*p || *p == '\r' || *p == '\n') break;
    if (StartsWithNoCase(p, "VALUE")) {
      c.kind = kValue;
      kindSeen = true;
    } else if (StartsWithNoCase(p, "TIME")) {
      c.kind = kTime;
      kindSeen = true;
    } else if (StartsWithNoCase(p, "SAMPLE_NUMBER")) {
      c.kind = kSampleNumber;
      kindSeen = true;
    } else if (StartsWithNoCase(p, "BIN")) {
      c.radix = 0;
    } else if (StartsWithNoCase(p, "HEX")) {
      c.radix = 1;
    } else if (StartsWithNoCase(p, "DEC")) {
      c.radix = 2;
    } else if (StartsWithNoCase(p, "WIDTH_BITS=")) {
      c.width = std::atoi(p + 11);
    } else if (StartsWithNoCase(p, "EXPONENT=")) {
      c.exponent = std::atoi(p + 9);
    }
    while (*p && *p != ' ' && *p != ',' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
  }
  if (!kindSeen) c.kind = kTime;
  return c;
}

}  // namespace

bool ReadAgilentCsv(cImportConverter& converter, const QString& source, const QString& output) {
  converter.StartRead();
  converter.m_bOk = 0;
  converter.m_dSampleRate = 500000000;
  ImportLineReader header(source, 1023);
  if (!header.IsOpen()) return false;

  std::vector<Column> columns;
  int timeColumn = -1;
  double timeScale = 1.0;
  qint64 rowsDeclared = 0;
  int firstBit = 0;
  bool headerEnd = false;
  while (!headerEnd && header.Next()) {
    const char* line = header.Line();
    if (StartsWithNoCase(line, "TRIGGER_ROW=")) {
      converter.m_nTriggerIndex = std::strtoll(line + 12, nullptr, 10);
    } else if (StartsWithNoCase(line, "COLUMN")) {
      if (int(columns.size()) >= cImportConverter::kMaxColumns) return false;
      QString name;
      const Column c = ParseColumn(line, &name);
      if (c.kind == kTime) {
        timeColumn = int(columns.size());
        if (std::abs(c.exponent) > 30) return false;
        timeScale *= std::pow(10.0, c.exponent);
      } else if (c.kind == kValue) {
        if (c.width < 0 || firstBit + c.width > cImportConverter::kMaxChannels) return false;
        if (!converter.AddChannelLabel(name, c.width, firstBit)) return false;
        firstBit += c.width;
      }
      columns.push_back(c);
    } else if (StartsWithNoCase(line, "TIME_SOURCE PERIOD=")) {
      const char* text = line + 19;
      const char* e = text;
      while (*e && *e != 'e' && *e != 'E' && *e != '\r' && *e != '\n') ++e;
      const double mantissa = std::atof(QByteArray(text, int(e - text)).constData());
      const int exponent = (*e == 'e' || *e == 'E') ? std::atoi(e + 1) : 0;
      const double period = mantissa * std::pow(10.0, exponent);
      if (std::isfinite(period) && period > 0 && std::isfinite(1.0 / period))
        converter.m_dSampleRate = 1.0 / period;
    } else if (StartsWithNoCase(line, "NUM_ROWS=")) {
      rowsDeclared = std::strtoll(line + 9, nullptr, 10);
    } else if (StartsWithNoCase(line, "HEADER_END")) {
      headerEnd = true;
    }
  }
  if (timeColumn < 0 || rowsDeclared <= 0 || columns.empty()) return false;

  // The data rows follow the header line; the header reader stands there.
  ImportLineReader rows(source);
  do {
    if (!rows.Next()) return false;
  } while (!StartsWithNoCase(rows.Line(), "HEADER_END"));
  quint64 time = 0;
  bool havePrevious = false;
  qint64 previousTime = 0;
  qint64 rowsRead = 0;
  while (rowsRead < rowsDeclared && rows.Next()) {
    const char* p = rows.Line();
    quint64 word = 0;
    int bit = 0;
    for (size_t k = 0; k < columns.size() && *p; ++k) {
      const Column& c = columns[k];
      if (int(k) == timeColumn) {
        const qint64 t = std::strtoll(p, nullptr, 10);
        if (havePrevious && t > previousTime)
          time += ImportTextFields::ToPs(double(quint64(t) - quint64(previousTime)) * timeScale * 1e12);
        previousTime = t;
        havePrevious = true;
      } else if (c.kind == kValue) {
        const quint64 v = quint32(cImportConverter::ParseValue(p, c.radix));
        const quint64 mask = c.width >= 64 ? ~quint64(0) : (quint64(1) << c.width) - 1;
        if (bit < 64) word |= (v & mask) << bit;
        bit += c.width;
      }
      while (*p && *p != ',' && *p != '\n') ++p;
      if (*p) ++p;
    }
    converter.AddRow(time, word);
    ++rowsRead;
  }
  converter.FinishRows();
  const bool ok = rowsRead > 0 && converter.Store()->Count() > 0 && converter.WritePageFile(output);
  converter.m_bOk = ok ? 1 : 0;
  return ok;
}
