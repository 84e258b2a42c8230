#include "la/settings/StateRawFile.h"

#include <QDir>

QString StateRawFile::FileName(const QDateTime& start) {
  return QStringLiteral("State_") + start.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".bin");
}

bool StateRawFile::Open(const QString& folder, const QDateTime& start, int channelCount) {
  m_sampleBytes = SampleBytes(channelCount);
  if (m_sampleBytes <= 0) return false;
  m_file.setFileName(QDir(folder).filePath(FileName(start)));
  m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  return m_ok;
}

bool StateRawFile::Append(const uint8_t* samples, int count) {
  if (!m_ok || !samples || count < 0) return false;
  const qint64 n = qint64(count) * m_sampleBytes;
  m_ok = m_file.write(reinterpret_cast<const char*>(samples), n) == n;
  return m_ok;
}

bool StateRawFile::Close() {
  const bool ok = m_ok && m_file.flush();
  m_file.close();
  m_ok = false;
  return ok;
}
