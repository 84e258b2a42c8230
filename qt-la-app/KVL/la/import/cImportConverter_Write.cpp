// Writing the page file: the part of the converter that hands the labels
// and samples to the converted page writer (kept apart from the readers,
// which the fuzz targets build without it).
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <limits>
#include <vector>

#include "core/EnvSettings.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/ConvertedPageWriter.h"
#include "la/import/DsoConvertState.h"
#include "la/import/cImportConverter.h"

namespace {

constexpr int kCursorCount = 26;

std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> MakeCursorBlock() {
  std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> block{};
  for (int i = 0; i < 5; ++i) block[size_t(i)] = 1;
  for (int i = 0; i < kCursorCount; ++i) {
    const qint64 t = i < 4 ? qint64(i + 1) * 5000 : qint64(i) * 500000000;
    qToLittleEndian<qint64>(t, &block[size_t(32 + 8 * i)]);
  }
  return block;
}

}  // namespace

int cImportConverter::DefaultLabelHeight() {
  bool ok = false;
  const int h = GetEnvSetting(0).toInt(&ok);
  return ok && h >= 10 && h <= 500 ? h : 45;
}

bool cImportConverter::WritePageFile(const QString& path) {
  const quint64 last = m_pStore->Count() > 0 ? m_pStore->TimeStampAt(m_pStore->Count() - 1) : 0;
  return WritePageFileEx(path, 1, last, nullptr, 0);
}

bool cImportConverter::WritePageFileEx(const QString& path, qint64 unitPs, quint64 last,
                                       const DsoConvertState* records, int count) {
  const auto cursors = MakeCursorBlock();
  if (unitPs == 0) unitPs = 1;
  // The page replaces an earlier file only once it was written whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool analog = records && count > 0;
  std::vector<AnalogChannelRecord> analogRecords;
  if (analog) {
    for (int i = 0; i < count; ++i) {
      const DsoConvertState& s = records[i];
      if (!s.analogShown) continue;
      AnalogChannelRecord r;
      r.valueB = s.unitDivisor > 0 ? s.unitDivisor / 1000000.0 : 1.0;
      r.attenuation = 1;
      r.triggerOffset = qint32(qBound<qint64>(0, m_nTriggerIndex, 0x7fffffff));
      r.psPerSample = unitPs;
      QFile values(s.valueFile);
      if (values.open(QIODevice::ReadOnly)) {
        r.data = values.read(s.valueCount * 8);
        r.dataBytes = r.data.size();
      }
      r.kind = 9;
      analogRecords.push_back(std::move(r));
    }
    if (analogRecords.size() % 2 != 0) {
      AnalogChannelRecord pad;
      pad.attenuation = 0;
      analogRecords.push_back(pad);
    }
  }
  ImportPageWriteJob job;
  job.file = &file;
  job.store = m_pStore.get();
  job.labels = m_pLabels.get();
  job.labelCount = m_nLabelCount;
  job.cursorBlock = cursors.data();
  job.viewStart = 0;
  job.viewSpan = qint64(qMin<quint64>(last, quint64(std::numeric_limits<qint64>::max())));
  job.scaleIndex = ScaleIndexOf(last);
  job.triggerTime = analog ? m_nTriggerIndex * unitPs : 0;
  job.sampleRate = m_dSampleRate > 0 && m_dSampleRate < 9.2e18 ? qint64(quint64(m_dSampleRate)) : 1000000000;
  job.analogRecords = analog ? &analogRecords : nullptr;
  if (!ConvertedPageWriter::WriteConvertedPageFile(job, nullptr)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
