#pragma once
// The raw state file of advanced state capture: "State_" + local start time
// ("yyyyMMdd_HHmmss") + ".bin" in the working directory, holding every
// latched sample as channel count / 8 bytes (channel n = bit n % 8 of byte
// n / 8), without header, trailer or time stamps.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <cstdint>

class StateRawFile {
 public:
  static QString FileName(const QDateTime& start);
  static int SampleBytes(int channelCount) { return channelCount / 8; }

  // Opens (truncating) the file in the given folder; false when it cannot.
  bool Open(const QString& folder, const QDateTime& start, int channelCount);
  // Appends samples of SampleBytes bytes each; false on a write error.
  bool Append(const uint8_t* samples, int count);
  bool Close();
  QString path() const { return m_file.fileName(); }

 private:
  QFile m_file;
  int m_sampleBytes = 0;
  bool m_ok = false;
};
