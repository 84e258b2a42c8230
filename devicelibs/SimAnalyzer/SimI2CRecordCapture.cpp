#include "SimI2CRecordCapture.h"

#include "records/I2CBusRecordWriter.h"

namespace simanalyzer {

std::vector<uint8_t> SimI2CRecordCapture::make(const SampleTruth& truth, int recordBytes) {
  std::vector<uint8_t> out;
  sim::I2CBusRecordWriter writer(out, recordBytes);
  uint64_t last = 0;
  auto at = [&last](uint64_t sample) {
    const uint64_t ticks = sample >= last ? sample - last : 0;
    last = sample;
    return ticks;
  };
  for (const I2cTransferTruth& t : truth.i2cTransfers) {
    writer.Start(at(t.start));
    for (size_t i = 0; i < t.bytes.size(); ++i)
      writer.Byte(at(i < t.byteEnds.size() ? t.byteEnds[i] : t.start), t.bytes[i]);
    writer.Stop(at(t.stop));
  }
  return out;
}

}  // namespace simanalyzer
