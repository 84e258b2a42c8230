#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <vector>

class LiveCaptureView;
class WfmDataStore;

// Base of the live stream converters: turns chunks of the device's live
// stream into the page store's form (time stamps in ps and fixed-width
// sample records), collects the records of a chunk in pending buffers and
// appends them to the store in one batch. Every pending record has exactly
// the store's record bytes, so channel counts whose samples are not a power
// of two bytes wide stay in step with the store.
//
// A converter is used by one thread (the live converter task).
class TrWaveConverterLive {
 public:
  static constexpr int kInitialPendingRecords = 0xA00000;

  using LogSink = std::function<void(const QByteArray&)>;

  virtual ~TrWaveConverterLive() = default;
  TrWaveConverterLive(const TrWaveConverterLive&) = delete;
  TrWaveConverterLive& operator=(const TrWaveConverterLive&) = delete;

  // Converts one chunk; records may straddle chunks.
  virtual void AppendData(const void* data, qint64 length) = 0;
  // Moves the pending records into the store (under its write lock), then
  // tells the view; returns 0.
  int AppendBufferToWfmList(WfmDataStore* store, LiveCaptureView* view);
  // Repeats the last sample at the current time (end of a live run);
  // nothing when no sample was ever converted.
  virtual void FlushLastSample() = 0;
  // Discards a raw record cut short by a firmware-information record; the
  // first such event of the converter is logged.
  virtual void DropPartialRecord();

  // Where the converter's once-only log lines go (the program log by default).
  void SetLogSink(LogSink sink) { log_ = std::move(sink); }

  qint64 PendingCount() const { return qint64(pendingTimes_.size()); }
  quint64 TimePosition() const { return timePosition_; }
  int StoreRecordBytes() const { return storeRecordBytes_; }
  quint32 HeldPartialBytes() const { return heldPartialCount_; }

 protected:
  // Empties the store and gives it the record width for `bits`, rounded up
  // to the store's widths.
  TrWaveConverterLive(WfmDataStore* store, int bits);

  // Appends one record: the first n bytes of sample, zero-padded to the
  // store's record bytes.
  void AppendRecord(quint64 timeStamp, const uchar* sample, int n);
  void Log(const QByteArray& text);

  // Raw records cut by a chunk end (raw converter only).
  uchar heldPartial_[16] = {};
  quint32 heldPartialCount_ = 0;
  bool outOfStepLogged_ = false;

  bool first_ = true;
  bool appendedAny_ = false;
  quint64 lastAppendedTime_ = 0;
  quint64 timePosition_ = 0;
  int samplesPerClock_ = 1;
  qint64 clockRate_ = 200000000;
  quint64 psPerStep_ = 1;
  int storeRecordBytes_ = 1;

 private:
  std::vector<quint64> pendingTimes_;
  std::vector<uchar> pendingSamples_;
  LogSink log_;
};
