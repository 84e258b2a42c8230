#pragma once

#include <QtGlobal>

#include <array>

// Where one capture run stands: what the poll has seen of each device
// (end of its data, trigger offset and byte, failed status reads, whether
// its failure was told), how far the reads have come and the run's start
// and stop times. Every start resets it; the conversion thread reads the
// counters while the GUI thread's poll writes the rest.
struct LaCaptureRun {
  static constexpr int kMaxDevices = 8;

  LaCaptureRun() { dataEndOf.fill(-1); }

  // The reset of a capture start. A live capture runs on the primary
  // device alone and leaves the other devices' entries as they were;
  // clearReadCounters: the device-memory start, whose reads begin at 0.
  void Reset(bool live, bool clearReadCounters);

  bool dsoStepDone = false;
  bool dataComplete = false;
  bool firstBlockSeen = false;
  bool readThreadEnded = false;
  bool stopwatchStarted = false;
  // The live poll asked the page to stop (it asks once).
  bool liveStopAsked = false;
  // Bytes of captured data of the primary device (-1: not known yet) and
  // of each device.
  qint64 dataEnd = -1;
  std::array<qint64, kMaxDevices> dataEndOf;
  std::array<qint64, kMaxDevices> bytesRead{};
  std::array<qint32, kMaxDevices> trigOffset{};
  std::array<qint32, kMaxDevices> trigByte{};
  std::array<int, kMaxDevices> failedReads{};
  std::array<bool, kMaxDevices> deviceFailedShown{};
  // Milliseconds since the epoch; 0 until the run started or stopped.
  qint64 captureStartTime = 0;
  qint64 captureStopTime = 0;
};
