#include "SimDeskewCapture.h"

namespace simanalyzer {
namespace {

constexpr int kRecordBytes = 32;
constexpr int kRecords = 40;
constexpr int kTrigger = 16;

// Sample positions (bin 41 = the reference edge) of a channel's edges for
// the steps it should be given: the histogram's empty pairs around the
// edge decide the proposal.
std::vector<int> EdgeBins(int steps) {
  switch (steps) {
    case 0:
      return {};
    case -6:
      return {41};
    case -11:
      return {42};
    case 6:
      return {41, 42, 43};
    case 11:
      return {40, 41, 42, 43};
    default:
      return {39, 40, 41, 42, 43};
  }
}

void Toggle(uint8_t* block, int fromRecord, int channel) {
  const int word = 28 - 4 * (channel / 32);
  for (int r = fromRecord; r < kRecords; ++r)
    block[r * kRecordBytes + word + (channel % 32) / 8] ^= static_cast<uint8_t>(1 << (channel % 8));
}

}  // namespace

std::vector<uint8_t> SimDeskewCapture::make(const SimFaults& faults, int blocks) {
  std::vector<uint8_t> out(static_cast<size_t>(blocks) * kRecords * kRecordBytes, 0);
  for (int b = 0; b < blocks; ++b) {
    uint8_t* block = out.data() + static_cast<size_t>(b) * kRecords * kRecordBytes;
    block[3] = 0x80;  // the first record's word 0 marks the data
    block[kTrigger * kRecordBytes + 3] = 0x80;  // trigger nibble 0
    for (int r = kTrigger; r < kRecords; ++r) block[r * kRecordBytes + 12] ^= 1;  // clock input 0
    for (int c = 0; c < 128; ++c)
      for (int bin : EdgeBins(faults.deskewSteps[static_cast<size_t>(c)]))
        Toggle(block, bin - 41 + kTrigger, c);
  }
  return out;
}

}  // namespace simanalyzer
