#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Per-block channel activity of a page's capture: for every block of
// records, the first time stamp and the OR and AND of all its sample
// records, so that a channel bit that is 1 in the OR and 0 in the AND
// toggled within the block. The waveform area draws the activity marks
// from it without touching the samples.
class ChannelActivityBuffer {
 public:
  static constexpr qint64 kBlockRecords = 10000;

  void Reset() {
    firstTimes.clear();
    orBytes.clear();
    andBytes.clear();
  }
  void AppendChunkSummary(quint64 firstTime, const QByteArray& orOfBlock, const QByteArray& andOfBlock) {
    firstTimes.append(firstTime);
    orBytes.append(orOfBlock);
    andBytes.append(andOfBlock);
  }
  int Count() const { return firstTimes.size(); }

  QList<quint64> firstTimes;
  QList<QByteArray> orBytes;
  QList<QByteArray> andBytes;
  int sampleBits = 16;
  int recordBytes = 2;
};
