#pragma once

#include "core/lists/zQListRAM.h"

#include <QByteArray>
#include <QMutex>
#include <QVector>
#include <QtGlobal>

class WfmDataStore;

// Summaries of the stored samples in blocks of 10000 consecutive records:
// per block the time of its first record, the OR of its records (a channel
// was 1 somewhere) and their AND (a channel was 1 throughout). The drawing
// and the pulse searches skip blocks that are uniform on a channel, so their
// cost follows the screen width rather than the capture length. A live
// stream extends the summaries after each append; a finished capture or a
// loaded file gets them built once (Rebuild).
class LiveWaveBuffer {
 public:
  static constexpr qint64 kBlockSamples = 10000;

  // The copy the drawing reads without holding the mutex.
  struct Snapshot {
    QVector<qint64> blockTimes;
    QByteArray anyHigh;
    QByteArray allHigh;
    quint16 channelCount = 16;
    quint16 bytesPerSample = 2;
    // Store index of the first record of block 0 (negative once the store
    // dropped part of that block).
    qint64 baseIndex = 0;
    bool ready = false;

    qint64 BlockCount() const { return blockTimes.size(); }
    // Bit c of block b's AND record; false beyond the summarised blocks.
    bool AllHigh(qint64 b, int c) const;
    // Bit c of block b's OR record; true beyond the summarised blocks.
    bool AnyHigh(qint64 b, int c) const;
    // Block b holds only value v on channel c (a missing block never does).
    bool UniformBit(qint64 b, int c, int v) const;
    // Block b holds only `value` under `mask` (bytesPerSample bytes each).
    bool UniformMasked(qint64 b, const uchar* mask, const uchar* value) const;
  };

  LiveWaveBuffer() = default;
  LiveWaveBuffer(const LiveWaveBuffer&) = delete;
  LiveWaveBuffer& operator=(const LiveWaveBuffer&) = delete;

  void Reset();
  // Drops every summary but leaves the drawing's snapshot alone (a live
  // run starting on its own thread). The caller holds the mutex.
  void ClearBlocks() { ClearUnlocked(); }
  void Lock(bool on);
  // A new width drops the summaries made for the old one. The caller holds the mutex.
  void SetSampleWidth(quint16 channelCount, quint16 bytesPerSample);
  // Appends the summaries of records stored since the last call; a block is
  // closed only once the record after it exists. The caller holds the mutex.
  void Update(WfmDataStore* store);
  // Resets and summarises the whole store (after a capture or a file load).
  void Rebuild(WfmDataStore* store);
  void AppendBlock(qint64 time, const uchar* anyHigh, const uchar* allHigh);
  // The live worker dropped the n oldest records of the store.
  void DiscardSamples(qint64 n);
  // False (and the previous snapshot kept) when the mutex is busy.
  bool TakeSnapshot();
  const Snapshot& snapshot() const { return snapshot_; }

  qint64 BlockCount() const { return blockTimes_.count(); }
  qint64 NextBlockStart() const { return nextBlockStart_; }

 private:
  void ClearUnlocked();

  zQListRAM<quint64> blockTimes_;
  zQListRAM<uchar> anyHigh_;
  zQListRAM<uchar> allHigh_;
  quint16 channelCount_ = 16;
  quint16 bytesPerSample_ = 2;
  qint64 discardRemainder_ = 0;
  // Positions count from the first record ever stored.
  qint64 nextBlockStart_ = 0;
  qint64 firstBlockStart_ = 0;
  qint64 removedTotal_ = 0;
  QMutex mutex_;
  Snapshot snapshot_;
};
