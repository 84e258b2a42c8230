#pragma once

#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveDrawContext.h"

#include <QColor>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class QPainter;

// Draws the rows of digital data (single channels, buses as value boxes or
// line charts, the unavailable look) per pixel column of the column sample
// table. Whether a column's run of records changes is decided from the
// block summaries where they exist: a block uniform on the channel is never
// read, so a row costs its width in pixels, not the records it covers.
class LogicRowPainter {
 public:
  // Per pixel column of a channel: the level in force at the left edge, the
  // level of the column's last record, and whether the run changes inside.
  struct ColumnLevels {
    quint8 first = 0;
    quint8 last = 0;
    quint8 changes = 0;
  };

  explicit LogicRowPainter(const WaveDrawContext& context) : ctx_(context) {}

  int Bit(qint64 record, int channel) const;
  // First record in [from, to) whose bit differs from level, or -1; blocks
  // uniform at level are skipped whole.
  qint64 FirstDifferent(qint64 from, qint64 to, int channel, int level) const;
  // Last record in [to, from] (walking down) whose bit differs, or -1.
  qint64 LastDifferent(qint64 from, qint64 to, int channel, int level) const;
  // Whether any record of [from, to) differs from level.
  bool RunChanges(qint64 from, qint64 to, int channel, int level) const;
  // The same on whole records under a mask (bytesPerSample bytes each).
  bool RunChangesMasked(qint64 from, qint64 to, const std::vector<uchar>& mask,
                        const std::vector<uchar>& value) const;

  // Levels of the first columns of a channel (stops where the data end);
  // returns the number of columns filled.
  int ReduceChannel(int channel, int columns, std::vector<ColumnLevels>* out) const;

  // Bytes of the mask of a label's channels, record-wide (channels past 64
  // keep their own bits).
  std::vector<uchar> ChannelMask(const CHINFO& label) const;
  // The bus value of a record: list entry k gives value bit k (first 64).
  quint64 BusValue(qint64 record, const CHINFO& label) const;
  // Start and end records of the pulse containing record s (the run of its
  // level, not below lowest, up to the first record of the other level).
  bool FindPulse(qint64 s, int channel, qint64 lowest, qint64* start, qint64* end) const;

  void DrawChannelRow(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                      const QColor& colour) const;
  void DrawBusRow(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                  const QColor& colour) const;
  void DrawBusValueBoxes(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                         const QColor& colour) const;
  void DrawBusAnalogChart(QPainter* base, const CHINFO& label, int x, int y, int w, int h,
                          const QColor& colour) const;
  // Hatched row with one state text per channel (empty texts skipped).
  static void DrawUnavailableRow(QPainter* overlay, int x, int y, int w, int h, const QColor& colour,
                                 const QStringList& texts);
  // Text of a bus value in a label radix (0 hex, 1 dec, 2 oct, 3 bin, 4 ASCII,
  // 8 two's complement decimal).
  static QString ValueText(quint64 value, int radix, int bitCount);

 private:
  bool HasSummary() const;
  qint64 BlockOf(qint64 record) const;
  qint64 BlockStart(qint64 block) const;

  const WaveDrawContext& ctx_;
};
