#pragma once

#include "device/records/ChunkedRecordReader.h"
#include "device/records/TrWaveBufferSet.h"
#include "device/records/TrWaveConverter.h"

#include <vector>

// Converts the records of a protocol analyzer that also samples raw channel
// levels: each record holds a header word (a delta in trigger-engine ticks
// in bits 0-23), optional extension words and a group of equally spaced
// channel samples ("slices"). The record layout is declared with
// SetRecordLayout (or one of the fixed 32-byte layouts); the slices are then
// cut out with precomputed extraction tables over little-endian words.
//
// Two temporary stream formats pass through the output stream: the record
// stream of NextRecord (per record a big-endian qint32 header, then the
// payload bytes) and the raw stream of WriteOutput (device bytes unchanged).
class XRNTrWaveConverter_PA : public TrWaveConverter {
 public:
  XRNTrWaveConverter_PA();
  ~XRNTrWaveConverter_PA() override;

  void SetInput(const uchar* data, quint64 size) override;
  bool NextRecord(quint32* header, quint64* value) override;
  void FreeRecordBuffer() override;
  bool ConvertBlock(WfmDataStore& store, zQDataStream& input, quint64 sampleRate) override;
  bool ConvertRange(const uchar* data, quint64 size, WfmDataStore& store, quint64 sampleRate) override;
  void WriteOutput(const uchar* data, int length) override;

  // False (no usable layout) for zero or more than 40 slices, record bits
  // that are zero or not a multiple of 64, or slices wider than 64 bits.
  bool SetRecordLayout(int slices, int recordBits, int extWords, quint8 extraWords, zQDataStream* output,
                       bool shiftFlag, bool forceTables, int firstWordSkip);
  void SetFixedLayout40x4(zQDataStream* output, bool forceTables);

  // Raw streams of 32-byte records. triggerTime: the time of the last
  // sample stored before the first record with bit 28 set (0 if none).
  bool ConvertStream40x4(WfmDataStore& store, zQDataStream& input, quint64* triggerTime);
  static bool ConvertNibbleStream(WfmDataStore& store, zQDataStream& input, quint64* triggerTime);
  bool ConvertLaneStream(WfmDataStore& store, zQDataStream& input, quint64* triggerTime);
  static bool ConvertLaneBuffer(XRNTrWaveConverter_PA& converter, WfmDataStore& store, const uchar* data,
                                quint64 size);

  const TrWaveBufferSet& Layout() const { return layout_; }
  int RecordBytes() const { return layout_.recordBytes; }
  int PayloadBytes() const { return payloadBytes_; }
  int DataOffset() const { return dataOffset_; }
  int StoreSampleBits() const;
  // Value of slice i of a record whose slice data starts at base; limit is
  // the number of readable bytes from base.
  quint64 SliceValue(int slice, const uchar* base, int limit) const;

 private:
  static constexpr int kFixedRecordBytes = 32;

  void SetStoreWidth(WfmDataStore& store) const;
  bool ConvertLanes(WfmDataStore& store, zQDataStream* input, const uchar* data, quint64 size,
                    quint64* triggerTime);

  int valueOffset_ = 4;
  bool wideValue_ = false;
  int slicesPerRecord_ = 1;
  zQDataStream* output_ = nullptr;
  ChunkedRecordReader reader_;
  int dataOffset_ = 4;
  TrWaveBufferSet layout_;
  int payloadBytes_ = 0;
  int roundedSliceBits_ = 0;
  bool firstInput_ = false;
  int extraBits_ = 0;
};
