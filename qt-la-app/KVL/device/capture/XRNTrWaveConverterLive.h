#pragma once

#include "device/capture/TrWaveConverterLive.h"
#include "device/records/TrWaveBufferSet.h"

#include <QString>

#include <vector>

// Live converter of time-stamp records: each record carries a delta in
// trigger-clock ticks and `samplesPerClock` samples of `channels` bits,
// packed into little-endian 32-bit words from the most significant bit
// down. A record whose length is not a whole number of words comes in
// pairs, stepped through as one unit with a layout per record. The deltas
// add up to the time; only changed samples are kept.
class XRNTrWaveConverterLive : public TrWaveConverterLive {
 public:
  static constexpr int kMaxSamplesPerClock = TrWaveBufferSet::kMaxSlices;

  // Why a live run with these settings cannot be converted (empty when it can).
  static QString CheckSettings(int samplesPerClock, int channels);

  XRNTrWaveConverterLive(int samplesPerClock, int channels, int headerWords, quint8 extraHeaderWords,
                         quint64 sampleRate, bool highRate, bool regularPacking, int timeStampWidth,
                         bool stateMode, WfmDataStore* store);

  void AppendData(const void* data, qint64 length) override;
  void FlushLastSample() override;

  int RecordLength() const { return recordLength_; }
  int UnitLength() const { return layouts_[0].recordBytes; }
  bool Paired() const { return secondLayout_; }
  quint64 PsPerTick() const { return psPerTick_; }

 private:
  void BuildLayout(TrWaveBufferSet* layout, int* word, int* freeBits, int deltaBits, bool regularPacking,
                   bool highRate);
  // Decodes one unit; false when it is a zero block (the rest of the chunk goes).
  bool DecodeUnit(const uchar* unit);
  void AssembleSlot(const std::vector<ExtractEntry>& parts, const uchar* unit, uchar* out) const;

  TrWaveBufferSet layouts_[2];
  bool secondLayout_ = false;
  bool zeroBlockLogged_ = false;
  bool ignoreInput_ = false;
  quint64 sampleRate_ = 0;
  int channels_ = 1;
  int outputBits_ = 8;
  int outputBytes_ = 1;
  quint32 timeStampMask_ = 0xFFFFFF;
  int current_ = 0;
  std::vector<uchar> output_[2];
  int recordLength_ = 0;
  std::vector<uchar> scratch_;
  qint64 heldScratch_ = 0;
  std::vector<qint64> sampleOffsets_;
  quint64 psPerTick_ = 1;
};
