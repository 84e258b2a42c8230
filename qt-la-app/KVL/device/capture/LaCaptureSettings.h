#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

#include "trigger/record/LaTrigRecord.h"

// The acquisition settings of one logic-analyzer page, as a value: what
// the capture controller pushes to the analyzers when a capture starts and
// what the page file keeps of it (CaptureSettingsBlock is its page-file
// form). Byte blocks are the device library's images and keep its sizes.
struct LaCaptureSettings {
  static constexpr int kPodCount = 16;
  // The state-clock block: the capture's 36 bytes, then the 36 of the
  // level-trigger dialog's clock.
  static constexpr int kStateClockSize = 72;
  static constexpr int kGlitchFilterSize = 24;
  static constexpr int kDeskewSize = 136;
  static constexpr int kSwFilterSize = 160;
  static constexpr int kSwFilterHighSize = 128;

  LaCaptureSettings() { thresholds.fill(1600); }

  // Firmware mode id of the trigger kind (300: the level kinds).
  int firmwareModeId = 300;
  int channelMode = 16;
  int configA = 0;
  int configB = 0;
  // Millivolts per POD.
  std::array<qint32, kPodCount> thresholds;
  quint64 selectedRate = 200000000;
  quint64 channelMaskLow = ~0ull;
  quint64 channelMaskHigh = 0;
  // Bytes.
  qint64 memoryDepth = 32768000;
  // 0 PC RAM, 1 device memory, 2 logger, 3 live, 4 SSD logger.
  int storageMode = 1;
  // 0 timing (asynchronous); otherwise a state clock mode.
  int clockMode = 0;
  std::array<quint8, kStateClockSize> stateClock{};
  bool stateAdvanced = false;
  // Enables of 16 channel groups, then the filter width (64-bit).
  std::array<quint8, kGlitchFilterSize> glitchFilter{};
  bool schmitt = false;
  bool thresholdByTip = false;
  std::array<quint8, kDeskewSize> deskew{};
  bool deskewEnabled = false;
  std::array<quint8, kSwFilterSize> swFilter{};
  std::array<quint8, kSwFilterHighSize> swFilterHigh{};
  double extClockSpeed = 200000000.0;
  int extClockUnit = 0;
  bool timeLimitEnabled = false;
  int timeLimitMs = 0;
  QString loggerFolder;
  bool podBRequested = false;
  LaTrigRecord trigger;
  // The state-machine trigger editor's clauses.
  QByteArray clauseData;
};
