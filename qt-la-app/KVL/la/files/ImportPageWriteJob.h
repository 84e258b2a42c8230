#pragma once

#include <QtGlobal>

#include <vector>

#include "la/files/AnalogChannelRecord.h"

class QIODevice;
class WfmDataStore;
struct CHINFO;

// Everything a converted capture (a legacy LAW file, a foreign text or CSV
// capture) hands to the converted page-file writer.
struct ImportPageWriteJob {
  static constexpr int kDecoderConfigBytes = 1952;
  static constexpr int kCursorBlockBytes = 240;

  QIODevice* file = nullptr;  // open for writing; not closed by the writer
  const WfmDataStore* store = nullptr;
  // One 1952-byte decoder configuration per label; read only for labels of
  // kind 2 and may be null when there is none.
  const uchar* decoderConfigs = nullptr;
  const CHINFO* labels = nullptr;
  qint32 labelCount = 0;
  const uchar* cursorBlock = nullptr;  // 26 enable bytes, 6 zero, 26 int64 times (ps)
  qint64 viewStart = 0;
  qint64 viewSpan = 0;
  qint32 scaleIndex = 0;
  qint64 triggerTime = 0;
  qint64 sampleRate = 0;
  const std::vector<AnalogChannelRecord>* analogRecords = nullptr;  // may be null
};
