#include <cstdlib>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/import/DsoChannelSetting.h"
#include "la/import/ImportLineReader.h"
#include "la/import/ImportReaders.h"
#include "la/import/ImportTextFields.h"
#include "la/import/cImportConverter.h"

bool ReadLaText(cImportConverter& converter, const QString& source, const QString& output,
                const DsoChannelSetting& settings) {
  converter.m_cSeparator = settings.separator;
  converter.m_iTimeColumn = settings.rateRefColumn > 0 ? settings.rateRefColumn - 1 : settings.rateRefColumn;
  converter.m_iRowPeriodPs = settings.intervalPs;
  converter.m_iHeaderRow = settings.startRow;
  // With a time column the page is written at 1 GHz (the writer's rate for 0).
  converter.m_dSampleRate = converter.m_iTimeColumn >= 0 ? 0
                            : settings.intervalPs > 0    ? 1e12 / double(settings.intervalPs)
                                                         : 200000000;
  ImportLineReader file(source);
  if (!file.IsOpen()) return false;
  converter.StartRead();
  converter.m_bOk = 0;
  const char sep = converter.m_cSeparator;

  QByteArray header;
  for (qint64 number = 1; file.Next(); ++number) {
    const QByteArray line = QByteArray(file.Line(), int(file.Length())).trimmed();
    if (number >= converter.m_iHeaderRow && !line.isEmpty()) {
      header = QByteArray(file.Line(), int(file.Length()));
      break;
    }
  }
  if (header.isEmpty()) return false;
  while (header.endsWith('\n') || header.endsWith('\r')) header.chop(1);

  // Runs of separators count as one in the header line.
  std::vector<bool> isChannel;
  int channels = 0;
  for (const QByteArray& token : header.split(sep)) {
    if (token.isEmpty()) continue;
    if (int(isChannel.size()) >= cImportConverter::kMaxColumns) return false;
    const bool time = int(isChannel.size()) == converter.m_iTimeColumn;
    if (!time) {
      if (channels >= cImportConverter::kMaxChannels) return false;
      if (!converter.AddChannelLabel(QString::fromLatin1(token), 1, channels)) return false;
      ++channels;
    }
    isChannel.push_back(!time);
  }
  if (isChannel.empty() || channels == 0) return false;
  // A row period of 0 (a rate above 1 THz) would put every row at 0.
  if (converter.m_iTimeColumn < 0 && converter.m_iRowPeriodPs <= 0) return false;

  quint64 time = 0;
  bool havePrevious = false;
  double previous = 0;
  qint64 row = 0;
  while (file.Next()) {
    const char* p = file.Line();
    if (QByteArray::fromRawData(p, int(file.Length())).trimmed().isEmpty()) continue;
    quint64 word = 0;
    int bit = 0;
    for (size_t k = 0; k < isChannel.size() && *p; ++k) {
      const char* end = p;
      while (*end && *end != sep && *end != '\n') ++end;
      if (isChannel[k]) {
        if (bit < 64) word |= quint64(cImportConverter::ParseValue(p, 1) & 1) << bit;
        ++bit;
      } else {
        // A plain number counts seconds.
        const double t = std::atof(p) * ImportTextFields::PsPerUnit(p, end, 1e12);
        if (havePrevious && t > previous) time += ImportTextFields::ToPs(t - previous);
        if (!havePrevious || t > previous) previous = t;
        havePrevious = true;
      }
      p = *end ? end + 1 : end;
    }
    // A time axis beyond 64 bits of picoseconds cannot be stored.
    if (converter.m_iTimeColumn < 0 &&
        __builtin_mul_overflow(quint64(row), quint64(converter.m_iRowPeriodPs), &time))
      return false;
    converter.AddRow(time, word);
    ++row;
  }
  converter.FinishRows();
  const bool ok = row > 0 && converter.Store()->Count() > 0 && converter.WritePageFile(output);
  converter.m_bOk = ok ? 1 : 0;
  return ok;
}
