#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

class cImportConverter;
struct DsoChannelSetting;
struct DsoConvertState;

// Turns up to twelve oscilloscope text files (one voltage per line) into
// the digital channels 0..11 of a page: a threshold with a 1 % hysteresis
// band for single-ended signals, the difference of two files for
// differential pairs. The channels are lined up at their trigger rows and
// resampled onto the first channel's interval; each file also becomes an
// analog channel. Values never sit in memory all at once: each file is
// parsed once into a raw value file that the threshold passes stream back.
class DsoChannelConversion {
  Q_DECLARE_TR_FUNCTIONS(DsoChannelConversion)

 public:
  static constexpr qint64 kBufferWords = 16000000;
  static constexpr qint64 kBlockValues = 1000000;

  // The whole conversion; false with the reason (a text for the user) when
  // nothing was written.
  static bool ConvertDsoChannels(cImportConverter& converter, const QString& output,
                                 const DsoChannelSetting* settings, int count, QString* reason);
  static bool ExtractDsoColumn(const cImportConverter& converter, const DsoChannelSetting& s,
                               qint64 baseIntervalPs, DsoConvertState& state);
  static bool ThresholdSingleEnded(int bit, quint64* buffer, DsoConvertState& s, qint64* words);
  static bool ThresholdDifferentialPair(int a, int b, quint64* buffer, DsoConvertState& plus,
                                        DsoConvertState& minus, qint64* words);
  // The analog range in microvolts for a peak in file units.
  static qint64 AnalogRangeUv(double peak, double unitDivisor);
};
