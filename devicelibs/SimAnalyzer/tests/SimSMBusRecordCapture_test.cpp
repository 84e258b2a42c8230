#include "SimSMBusRecordCapture.h"

#include <gtest/gtest.h>

namespace {

using simanalyzer::SampleTruth;
using simanalyzer::SimSMBusRecordCapture;

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(SimSMBusRecordCapture, PecIsTheSmbusCrc) {
  // Values from python3-crcmod's 'crc-8'.
  EXPECT_EQ(SimSMBusRecordCapture::Pec({0x16, 0x09, 0x17, 0xE0, 0x2E}), 0xE2);
  EXPECT_EQ(SimSMBusRecordCapture::Pec({0x20, 0x55}), 0x02);
  EXPECT_EQ(SimSMBusRecordCapture::Pec({}), 0x00);
}

TEST(SimSMBusRecordCapture, EveryTransferEndsWithAValidPec) {
  SampleTruth truth;
  truth.settings.sampleCount = 1u << 22;
  for (int recordBytes : {8, 16}) {
    const std::vector<uint8_t> records = SimSMBusRecordCapture::make(truth, recordBytes);
    ASSERT_EQ(records.size() % size_t(recordBytes), 0u);
    std::vector<uint8_t> bytes;
    int transfers = 0;
    for (size_t at = 0; at < records.size(); at += size_t(recordBytes)) {
      const uint32_t w = word(records, at + 4);
      if (w & (1u << 11)) bytes.clear();
      if (w & (1u << 12)) bytes.push_back(uint8_t(w >> 1));
      if (w & (1u << 9)) {
        ASSERT_GE(bytes.size(), 3u);
        const uint8_t pec = bytes.back();
        bytes.pop_back();
        EXPECT_EQ(SimSMBusRecordCapture::Pec(bytes), pec) << "transfer " << transfers;
        ++transfers;
      }
    }
    EXPECT_GT(transfers, int(SimSMBusRecordCapture::Script().size()));
  }
}

TEST(SimSMBusRecordCapture, TheFirmwareOfAnyModel) {
  EXPECT_TRUE(SimSMBusRecordCapture::IsSMBusFamilyFirmware(1750));
  EXPECT_TRUE(SimSMBusRecordCapture::IsSMBusFamilyFirmware(710));
  EXPECT_FALSE(SimSMBusRecordCapture::IsSMBusFamilyFirmware(600));
  EXPECT_FALSE(SimSMBusRecordCapture::IsSMBusFamilyFirmware(0));
}

}  // namespace
