#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "device/capture/LaCaptureSettings.h"
#include "dso/link/DsoChannelWaveform.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/LaTrigRecordTable.h"

class zQDataStream;

// The capture settings block of an LA page file: the acquisition settings
// of the page's capture controller and the stacked oscilloscope's
// segments. Written at the current version (124); every older version is
// read and its values upgraded (trigger kinds renumbered, retired rates
// replaced, missing items defaulted). Sizes taken from the file are bounded
// before anything is allocated, and a block that breaks off or carries an
// impossible size is refused as a whole, so that the controller it would
// have been applied to keeps its settings.
class CaptureSettingsBlock {
 public:
  static constexpr qint32 kCurrentVersion = 124;
  static constexpr qint32 kBlockKind = 257;
  static constexpr qint32 kConvertedBlockKind = 514;
  static constexpr quint32 kMaxClauseDataLength = 1u << 20;
  static constexpr qint32 kMaxSegmentPairs = 64;
  static constexpr qint64 kMaxSegmentSamples = 1ll << 28;
  static constexpr int kInfoTextRoom = 32;
  static constexpr qint64 kMaxMemoryDepth = 1ll << 40;
  static constexpr int kMaxFolderLength = 4096;

  CaptureSettingsBlock();

  // Writes the block at the current version; without segment data when
  // settingsOnly. progress (may be null) grows by 1000 after the segment
  // count and by 2000 at the end.
  void Write(zQDataStream& out, int* progress, bool settingsOnly) const;
  // Reads a block of any version. currentRate is the controller's selected
  // rate, kept when the record carries none. False (with error()) when the
  // block is damaged; the fields are then unspecified.
  bool Read(zQDataStream& in, int* progress, quint64 currentRate, const QString& workingDirectory);
  const QString& error() const { return error_; }

  // The acquisition settings the block carries, from and to their value.
  // Taking them leaves the selected rate to the trigger record's rate (the
  // file keeps it there); giving them writes only the capture's 36 bytes
  // of the state-clock block.
  void TakeSettings(const LaCaptureSettings& settings);
  void GiveSettings(LaCaptureSettings* settings) const;

  // The segment part alone (a second place in the page body).
  static void WriteSegments(zQDataStream& out, const std::vector<DsoChannelWaveform>& segments, int pairs,
                            bool twoBytesForKind3);
  static bool ReadSegmentRecords(zQDataStream& in, int version, int count,
                                 std::vector<DsoChannelWaveform>* out, QString* error);
  static bool ReadSegmentData(zQDataStream& in, bool twoBytesForKind3,
                              std::vector<DsoChannelWaveform>* segments, QString* error);
  static void WriteSegmentRecord(zQDataStream& out, const DsoChannelWaveform& r);

  qint32 kind = kBlockKind;
  qint32 version = kCurrentVersion;
  qint32 firmwareModeId = 300;
  qint32 channelMode = 16;
  qint32 configA = -1;
  qint32 configB = -1;
  std::array<qint32, 16> thresholds;
  qint64 memoryDepth = 32768000;
  qint32 clockMode = 0;
  LaTrigRecord record;
  quint64 selectedRate = 200000000;
  quint64 dataRate = 0;
  QByteArray clauseData;
  qint32 podBRequest = 0;
  std::array<quint8, 36> stateClock{};
  bool stateAdvanced = false;
  bool schmitt = false;
  bool thresholdByTip = false;
  std::array<quint8, 24> glitchFilter{};
  std::unique_ptr<LaTrigRecordTable> table;
  qint64 captureTime = 0;
  qint64 captureStartTime = 0;
  qint64 captureStopTime = 0;
  std::array<quint8, 136> deskew{};
  bool deskewEnabled = false;
  qint64 dsoValue = 0;
  qint32 storageProbeFlag = 1;
  qint32 segmentPairs = 0;
  std::vector<DsoChannelWaveform> segments;
  QByteArray infoText;  // local 8-bit encoding, at most 31 bytes
  std::array<quint8, 160> swFilter{};
  double extClockSpeed = 200000000.0;
  qint32 extClockUnit = 0;
  bool timeLimitEnabled = false;
  qint32 timeLimitMs = 0;
  QString loggerFolder;
  qint32 storageMode = 1;
  std::array<quint8, 128> swFilterHigh{};
  // Set by Read when a retired 300 MHz rate was replaced by 250 MHz.
  bool rateUpgraded = false;

 private:
  QString error_;
};
