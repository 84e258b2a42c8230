#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/import/ImportLineReader.h"
#include "la/import/ImportReaders.h"
#include "la/import/ImportTextFields.h"
#include "la/import/cImportConverter.h"

namespace {

constexpr int kKeyLength = 14;  // "//Channelname:" once its blank is gone

bool EndsField(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '|'; }

// Steps over the end of a field: a '|' takes three more characters with it.
const char* PastField(const char* p) {
  if (*p == '|') {
    ++p;
    for (int i = 0; i < 3 && *p; ++i) ++p;
    return p;
  }
  return *p ? p + 1 : p;
}

}  // namespace

bool ReadOtherText(cImportConverter& converter, const QString& source, const QString& output) {
  converter.StartRead();
  converter.m_bOk = 0;
  converter.m_dSampleRate = 200000000;
  ImportLineReader file(source);
  if (!file.IsOpen()) return false;
  bool barSeen = false;
  QByteArray channelLine;
  while (channelLine.isEmpty() && file.Next()) {
    if (!barSeen) {
      barSeen = ImportTextFields::StartsWithNoCase(file.Line(), "A Bar position");
    } else if (ImportTextFields::StartsWithNoCase(file.Line(), "//Channel name:")) {
      channelLine = QByteArray(file.Line(), int(file.Length()));
    }
  }
  if (channelLine.isEmpty()) return false;
  channelLine.replace(' ', QByteArray());
  channelLine.replace("\t*", "*");
  channelLine.replace("\t*", "*");
  while (channelLine.endsWith('\n') || channelLine.endsWith('\r')) channelLine.chop(1);
  channelLine = channelLine.mid(kKeyLength);

  std::vector<int> widths;  // the columns after the time column
  int firstBit = 0;
  for (const QByteArray& field : channelLine.split('\t')) {
    if (field.isEmpty()) continue;
    if (field.startsWith('\r')) break;
    if (int(widths.size()) + 1 >= cImportConverter::kMaxColumns) return false;
    QString name;
    int width = 1;
    if (field.startsWith('|')) {
      const int star = field.indexOf('*');
      name = QString::fromLatin1(field.mid(1, star < 0 ? -1 : star - 1));
      width = int(field.count('*'));
      if (width < 1) width = 1;
    } else {
      name = QString::fromLatin1(field);
    }
    if (firstBit + width > cImportConverter::kMaxChannels) return false;
    if (!converter.AddChannelLabel(name, width, firstBit)) return false;
    firstBit += width;
    widths.push_back(width);
  }

  quint64 time = 0;
  bool havePrevious = false;
  double previous = 0;
  while (file.Next()) {
    const char* p = file.Line();
    if (!*p || *p == '\n' || *p == '\r') continue;
    const char* end = p;
    while (!EndsField(*end)) ++end;
    // Absolute times; without a unit they count nanoseconds.
    const double t = std::atof(p) * ImportTextFields::PsPerUnit(p, end, 1e3);
    if (havePrevious && t > previous) time += ImportTextFields::ToPs(t - previous);
    if (!havePrevious || t > previous) previous = t;
    havePrevious = true;
    p = PastField(end);
    quint64 word = 0;
    int bit = 0;
    for (size_t k = 0; k < widths.size() && *p; ++k) {
      const int w = widths[k];
      if (bit < 64) {
        const quint64 v = quint32(cImportConverter::ParseValue(p, 1));
        const quint64 mask = w >= 64 ? ~quint64(0) : (quint64(1) << w) - 1;
        word |= (v & mask) << bit;
      }
      bit += w;
      // A bus of w bits takes w fields; its value is in the first.
      for (int f = 0; f < w && *p; ++f) {
        while (!EndsField(*p)) ++p;
        p = PastField(p);
      }
    }
    converter.AddRow(time, word);
  }
  converter.FinishRows();
  const bool ok =
      converter.RowCount() > 0 && converter.Store()->Count() > 0 && converter.WritePageFile(output);
  converter.m_bOk = ok ? 1 : 0;
  return ok;
}
