#pragma once

#include <QByteArray>

#include <array>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/files/AnalogChannelRecord.h"
#include "la/files/ImportPageWriteJob.h"
#include "la/files/LawImage.h"
#include "la/waveform/CHINFO.h"

class LawSettingsBlock;

// Reads a legacy LAW capture file held in memory into what a page needs:
// the labels with their decoder configurations, the cursor block, the
// view, the analog channels and the samples as runs. Nothing here touches
// files, widgets or settings, so the reader also runs under the fuzzer.
class LawFileReader {
 public:
  // The result codes shared with cLawConverter.
  enum : qint32 { kWritten = 0, kBadHeader = 4, kNoSamples = 5, kUnsupported = 6 };
  static constexpr int kMaxLabels = 250;
  static constexpr int kConfigBytes = ImportPageWriteJob::kDecoderConfigBytes;

  // defaultLabelHeight: the height of labels stored with 0; screenWidth:
  // the pixels across which the view span is laid out.
  LawFileReader(const QByteArray& image, int defaultLabelHeight, int screenWidth);
  ~LawFileReader();
  LawFileReader(const LawFileReader&) = delete;
  LawFileReader& operator=(const LawFileReader&) = delete;

  // kWritten when the whole file was read.
  qint32 Read();

 private:
  const QByteArray image_;

 public:
  LawImage file;
  int versionBit = 0;
  quint64 rate = 0;
  std::vector<CHINFO> labels;
  std::vector<uchar> configs;
  std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> cursors{};
  std::array<qint32, 12> probe{};
  int labelCount = 0;
  qint64 viewStart = 0, viewSpan = 50, triggerTime = 0;
  qint32 scaleIndex = 5;
  std::vector<AnalogChannelRecord> analog;
  WfmDataStore store;

 private:
  uchar* Config(int q) { return configs.data() + size_t(q) * kConfigBytes; }
  qint32 ReadView(const LawSettingsBlock& block);
  qint32 ReadLabels(qint64 tableOffset, qint64 paramOffset);
  qint32 ReadAnalog();
  qint32 DecodeWaveform(const LawSettingsBlock& block, qint64 offset, qint64 inflatedSize);

  int defaultLabelHeight_;
  int screenWidth_;
};
