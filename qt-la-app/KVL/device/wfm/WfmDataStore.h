#pragma once

#include "core/lists/zQListBase.h"

#include <QReadWriteLock>
#include <QtGlobal>

#include <memory>

// The captured samples of one logic-analyzer page: a list of time stamps
// (picoseconds on the capture's time axis) and a parallel list of sample
// records of `recordBytes` bytes each. The store holds runs: record i gives
// every channel's value from time stamp i up to time stamp i + 1; writers
// append where the value changes and end with a closing record that repeats
// the last value. Channel c of a record is bit c % 8 of its byte c / 8.
//
// The store's own operations take no lock. Where a reader runs on another
// thread than the writer, the writer holds `lock` for writing around Clear,
// appends and RemoveItemFromHead, and the reader holds it for reading.
class WfmDataStore {
 public:
  using TimeList = zQListBase<quint64>;
  using SampleList = zQListBase<uchar>;
  static constexpr quint64 kNoTimeStamp = ~quint64(0);
  static constexpr int kBlockElements = 32768;

  WfmDataStore() = default;
  ~WfmDataStore() = default;
  WfmDataStore(const WfmDataStore&) = delete;
  WfmDataStore& operator=(const WfmDataStore&) = delete;

  // Replaces both lists by new, empty in-memory lists (zQListRAM). An owner
  // that wants file-backed lists assigns its own to the two fields instead.
  void Create();
  // Appends one record unless its time stamp does not advance past the
  // last one; pads a short record with zero bytes and keeps only the first
  // recordBytes of a long one. Returns the time stamp now last.
  quint64 AppendSample(quint64 timeStamp, const uchar* bytes, int n);
  // Copies record i into dest (recordBytes bytes); 0 on success, -1 when i
  // is not a record of the store.
  int ReadSample(qint64 i, uchar* dest) const;
  // Channel c of record i; 0 for an index or channel outside the store.
  int ReadBit(qint64 i, int c) const;
  bool IsValid();
  // Empties both lists under the write lock; the widths stay.
  void Clear();
  // Drops the oldest records (rolling live capture) under the write lock;
  // a replacement time stamp, when given, becomes the new first record's.
  // Returns the time stamp now first (kNoTimeStamp once the store is empty).
  quint64 RemoveItemFromHead(qint64 count, const quint64* replacementTimeStamp = nullptr);

  // Sets the record width for `bits` channel bits, rounded up to the next
  // width that divides 32768 bytes blocks (8, 16, 32, ... bits). Only while
  // the store is empty.
  void SetSampleBits(int bits);
  static int RoundedSampleBits(int bits);

  qint64 Count() const { return timeStamps ? timeStamps->count() : 0; }
  quint64 TimeStampAt(qint64 i) const { return *timeStamps->at(i); }
  const uchar* SampleAt(qint64 i) const { return samples->at(i * recordBytes); }

  std::unique_ptr<TimeList> timeStamps;
  std::unique_ptr<SampleList> samples;
  quint16 channelBits = 16;
  quint16 recordBytes = 2;
  quint64 lastTimeStamp = kNoTimeStamp;
  mutable QReadWriteLock lock;
  // Unique within the process (addresses are reused by later pages): names
  // the store's temporary files.
  const quint64 serial = NextSerial();

 private:
  static quint64 NextSerial();
};

// The record of the same name in older parts of the program.
using WFM_LIST = WfmDataStore;

// Channel c (0 to 127) of a two-word channel mask is bit c % 64 of word
// c / 64; the bit is cleared and then set to `on` (0 or 1).
void SetChannelMaskBit(quint64* mask, int channel, int on);
