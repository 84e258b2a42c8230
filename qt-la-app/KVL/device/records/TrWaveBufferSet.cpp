#include "device/records/TrWaveBufferSet.h"

void TrWaveBufferSet::Reset() {
  recordBytes = 0;
  sliceCount = 0;
  headerEntryCount = 0;
  triggerByteOffset = 0;
  triggerMask = 0;
  header[0] = ExtractEntry{};
  header[1] = ExtractEntry{};
  for (auto& table : slices) {
    table.clear();
    table.shrink_to_fit();
  }
}
