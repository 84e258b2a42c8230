#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// One piece of a bit extraction: the piece is
// ((little-endian word at base + byteOffset) >> shift) & mask, placed at
// destinationBit of the assembled value.
struct ExtractEntry {
  qint32 byteOffset = 0;
  qint32 shift = 0;
  qint32 destinationBit = 0;
  quint64 mask = 0;
};

// The layout of one kind of sample-carrying record: its length, header
// pieces, trigger flag position and, per slice (sample), the pieces that
// assemble it. At most kMaxSlices slices per record.
struct TrWaveBufferSet {
  static constexpr int kMaxSlices = 40;

  qint32 recordBytes = 0;
  qint32 sliceCount = 0;
  qint32 headerEntryCount = 0;
  qint32 triggerByteOffset = 0;
  quint32 triggerMask = 0;
  ExtractEntry header[2];
  std::array<std::vector<ExtractEntry>, kMaxSlices> slices;

  void Reset();
};
