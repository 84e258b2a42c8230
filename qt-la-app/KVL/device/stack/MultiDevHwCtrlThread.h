#pragma once

#include "device/stack/StackDetectRecord.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>

// The worker of the stack check: it connects every stack-capable analyzer,
// loads the detection protocol, makes each send its signature on its clock
// and trigger outputs, and keeps reading which signatures each one receives
// until it is aborted; then it gives the analyzers back (protocol 18,
// disconnected). The dialog reads the records under `mutex`.
class MultiDevHwCtrlThread : public QThread {
  Q_OBJECT
 public:
  static constexpr uint32_t kSignatureBase = 0x41424344;
  static constexpr int kDetectionProtocol = 24;
  static constexpr int kIdleProtocol = 18;
  static constexpr int kDemoModel = 222;

  explicit MultiDevHwCtrlThread(QObject* parent = nullptr);
  ~MultiDevHwCtrlThread() override;

  // An analyzer to watch: its device index and its position in the whole
  // device list, which names its signature.
  void AddDevice(int deviceIndex, int listPosition);
  int DeviceCountWatched() const { return deviceIndexes_.size(); }
  // The record of watched analyzer i, read by trying the lock for up to
  // 100 ms; false when the lock was not had.
  bool TryReadRecord(int i, StackDetectRecord* out);

  void SetPaused(bool paused);
  bool IsPaused() const { return paused_.load(); }
  void Abort();
  bool IsFinished() const { return finished_.load(); }

  // The 60-byte block that makes an analyzer send the signature.
  static void FillSignatureBlock(uint8_t* block, uint32_t signature);

  QMutex mutex;

 protected:
  void run() override;

 private:
  // Waits (scaled for tests) unless aborted; false when aborted.
  bool Wait(int ms);
  void SendSignature(int slot, int j);

  QList<int> deviceIndexes_;
  QList<int> listPositions_;
  QList<StackDetectRecord> records_;
  QList<uint32_t> slots_;
  std::atomic<bool> abort_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> paused_{true};
  QMutex waitMutex_;
  QWaitCondition wake_;
};
