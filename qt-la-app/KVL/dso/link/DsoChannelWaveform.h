#pragma once

#include <QByteArray>
#include <QtGlobal>

// One stacked oscilloscope channel as the capture controller keeps it for
// the LA page and stores it with the page (the capture settings block's
// oscilloscope segment record, two per segment pair). Qt's integer types,
// since the page-file stream reads and writes those. A sample code becomes millivolts
// as (code - 128 - countOffset) * gain + levelOffset for 8-bit codes,
// (code - countOffset) * gain + levelOffset for 16-bit codes (brand 3), and
// for Rohde & Schwarz (brand 7) as (code - 128) * gain + countOffset / 1000
// + levelOffset.
struct DsoChannelWaveform {
  double countOffset = 0;
  double levelOffset = 0;  // millivolts
  double gain = 0;         // millivolts per sample code
  double spareValue = 0;
  qint32 probeFactor = 0;  // a new table is zeroed
  qint16 currentProbe = 0;
  qint16 flags = 0;   // bit 2: AC coupling; bits 0-1: 2 bandwidth limit, 1 full
  qint64 length = 0;  // points (bytes for brand 1, whose samples are doubled points); 0 = no data
  qint32 triggerIndex = 0;
  qint64 sampleInterval = 0;  // picoseconds
  // The sample codes; the record owns them (a view of a legacy driver's
  // buffer through QByteArray::fromRawData otherwise).
  QByteArray samples;
  qint32 brand = 0;
  qint32 pageFlags = 0;  // the capture controller's and the page's

  int BytesPerSample() const { return brand == 3 ? 2 : 1; }
};
