#include "I2CBusRecordWriter.h"

#include <algorithm>

namespace sim {
namespace {
constexpr uint32_t kMaxTicks = 0xFFFFFF;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

I2CBusRecordWriter::I2CBusRecordWriter(std::vector<uint8_t>& out, int recordBytes)
    : out_(out), recordBytes_(std::max(8, recordBytes / 4 * 4)) {}

void I2CBusRecordWriter::Raw(uint32_t header, uint32_t word) {
  Put32(out_, header);
  Put32(out_, word);
  out_.insert(out_.end(), size_t(recordBytes_ - 8), 0);
}

void I2CBusRecordWriter::Record(uint64_t ticks, uint32_t word) {
  // An empty record (data word 0) only moves the time on.
  while (ticks > kMaxTicks) {
    Raw(kMaxTicks, 0);
    ticks -= kMaxTicks;
  }
  Raw(uint32_t(ticks), word);
}

void I2CBusRecordWriter::Transfer(uint64_t ticks, const std::vector<uint8_t>& bytes,
                                  const std::vector<bool>& nacks) {
  Start(ticks);
  for (size_t i = 0; i < bytes.size(); ++i) Byte(ticks, bytes[i], i < nacks.size() && nacks[i]);
  Stop(ticks);
}

}  // namespace sim
