#include "la/import/ImportLineReader.h"

ImportLineReader::ImportLineReader(const QString& path, qint64 maxLine)
    : m_file(path), m_buffer(size_t(maxLine) + 1, '\0') {
  if (!m_file.open(QIODevice::ReadOnly)) m_file.setFileName(QString());
}

bool ImportLineReader::Next() {
  if (!m_file.isOpen()) return false;
  m_length = m_file.readLine(m_buffer.data(), qint64(m_buffer.size()));
  if (m_length <= 0) {
    m_length = 0;
    m_buffer[0] = '\0';
    return false;
  }
  m_buffer[size_t(m_length)] = '\0';
  return true;
}
