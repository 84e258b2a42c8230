#pragma once

#include <QByteArray>
#include <QtGlobal>

// One oscilloscope channel's waveform segment of a stacked capture, as the
// oscilloscope link fills it and the capture settings block stores it (two
// records per segment pair). The samples are 1 byte each, 2 for
// oscilloscope kind 3.
struct DsoSegmentRecord {
  double vertical1 = 0;
  double vertical2 = 0;
  double vertical3 = 0;
  double legacyZero = 0;
  qint32 scaleCode = 0;
  qint16 scaleInverted = 0;
  qint16 channelState = 0;
  qint64 sampleCount = 0;
  qint32 triggerIndex = 0;
  qint64 periodPs = 0;
  QByteArray data;
  qint32 kind = 0;
  qint32 extra = 0;

  int BytesPerSample() const { return kind == 3 ? 2 : 1; }
};
