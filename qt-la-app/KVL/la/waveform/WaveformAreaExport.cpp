// The Save As exports and their size estimates (the writing is
// WaveformExporter's).
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformExporter.h"

#include <QReadLocker>

namespace {

// Characters of one line per sample: the time column and, per label row,
// its hex digits and a separator.
qint64 LineBytes(WaveformArea* area) {
  qint64 line = 13;
  for (int row = 0; row < area->LabelCount(); ++row) line += (area->Label(row)->channelCount + 3) / 4 + 1;
  return line;
}

}  // namespace

bool WaveformArea::onSaveTransText(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                                   quint64 i64SampleRate, int iFlag, const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteText(WaveformExporter::kTransitionText, strFileName, i64StartTS, i64EndTS,
                                     i64SampleRate, iFlag);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveSampleText(QString strFileName, int* piProgress, quint64 i64StartTS,
                                    quint64 i64EndTS, quint64 i64SampleRate, int iFlag,
                                    const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteText(WaveformExporter::kSampleText, strFileName, i64StartTS, i64EndTS,
                                     i64SampleRate, iFlag);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveStateText(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                                   quint64 i64SampleRate, int iFlag, const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteText(WaveformExporter::kStateText, strFileName, i64StartTS, i64EndTS,
                                     i64SampleRate, iFlag);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveMatlabFile(QString strFileName, int* piProgress, quint64 i64StartTS,
                                    quint64 i64EndTS, quint64 i64SampleRate, int, bool fIsStateMode,
                                    const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteMatlab(strFileName, i64StartTS, i64EndTS, i64SampleRate, fIsStateMode);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveBinFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                                 quint64 i64SampleRate, int, bool fIsStateMode,
                                 const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteBinary(strFileName, i64StartTS, i64EndTS, i64SampleRate, fIsStateMode);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveTrBinFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                                   quint64 iDataBit, int, bool, const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteTransitionBinary(strFileName, i64StartTS, i64EndTS, iDataBit);
  m_strFileError = exporter.ErrorText();
  return ok;
}

bool WaveformArea::onSaveVCDFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                                 quint64 i64SampleRate, int, bool, const std::atomic<bool>* pfForceStop) {
  WaveformExporter exporter(this, piProgress, pfForceStop);
  exporter.SetKeepPartial(m_fKeepUnfinishedFile);
  const bool ok = exporter.WriteVcd(strFileName, i64StartTS, i64EndTS, i64SampleRate);
  m_strFileError = exporter.ErrorText();
  return ok;
}

qint64 WaveformArea::GetEstimateTransFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64) {
  QReadLocker locker(&m_pWfmData->lock);
  if (m_pWfmData->Count() == 0) return 0;
  qint64 firstTime = 0, first = 0, last = 0, count = 0;
  GetSampleRange(qMax<qint64>(0, i64StartTS), qMax<qint64>(0, i64EndTS), &firstTime, &first, &last, &count);
  return count * LineBytes(this);
}

qint64 WaveformArea::GetEstimateStateFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate) {
  return GetEstimateTransFileSize(i64StartTS, i64EndTS, i64SampleRate);
}

qint64 WaveformArea::GetEstimateSampleFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate) {
  QReadLocker locker(&m_pWfmData->lock);
  const qint64 n = m_pWfmData->Count();
  const qint64 start = i64StartTS == -1 ? 0 : i64StartTS;
  const qint64 end = i64EndTS == -1 ? (n ? qint64(m_pWfmData->TimeStampAt(n - 1)) : 0) : i64EndTS;
  const quint64 period = WaveformExporter::PeriodPs(quint64(qMax<qint64>(0, i64SampleRate)));
  return qint64(double(end - start) / double(period) * double(LineBytes(this)));
}

qint64 WaveformArea::GetEstimateMatlabFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate,
                                               bool fIsStateMode) {
  QReadLocker locker(&m_pWfmData->lock);
  const qint64 n = m_pWfmData->Count();
  if (n == 0) return 0;
  const qint64 start = i64StartTS == -1 ? 0 : i64StartTS;
  const qint64 end = i64EndTS == -1 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : i64EndTS;
  qint64 samples = 0;
  if (fIsStateMode) {
    qint64 firstTime = 0, first = 0, last = 0, count = 0;
    GetSampleRange(qMax<qint64>(0, i64StartTS), qMax<qint64>(0, i64EndTS), &firstTime, &first, &last, &count);
    samples = last - first;
  } else {
    const quint64 period = WaveformExporter::PeriodPs(quint64(qMax<qint64>(0, i64SampleRate)));
    samples = qint64(double(end - start) / double(period));
  }
  qint64 size = 0;
  for (int row = 0; row < LabelCount(); ++row) {
    const CHINFO* c = Label(row);
    size += samples * ((c->channelCount + 3) / 4 + 2) + qint64(strnlen(c->name, sizeof c->name));
  }
  return size;
}

qint64 WaveformArea::GetEstimateBinFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate,
                                            bool fIsStateMode) {
  QReadLocker locker(&m_pWfmData->lock);
  const qint64 n = m_pWfmData->Count();
  if (n == 0) return 0;
  const qint64 record = WaveformExporter::BinaryRecordBytes(m_pWfmData->recordBytes * 8);
  if (fIsStateMode) {
    qint64 firstTime = 0, first = 0, last = 0, count = 0;
    GetSampleRange(qMax<qint64>(0, i64StartTS), qMax<qint64>(0, i64EndTS), &firstTime, &first, &last, &count);
    return record * (last - first);
  }
  const qint64 start = i64StartTS == -1 ? 0 : i64StartTS;
  const qint64 end = i64EndTS == -1 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : i64EndTS;
  const quint64 period = WaveformExporter::PeriodPs(quint64(qMax<qint64>(0, i64SampleRate)));
  return record * qint64(double(end - start) / double(period));
}
