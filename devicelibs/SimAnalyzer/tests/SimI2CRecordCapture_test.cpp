#include "SimI2CRecordCapture.h"

#include <gtest/gtest.h>

#include "CaptureEngine.h"

namespace {

using simanalyzer::CaptureEngine;
using simanalyzer::CaptureSettings;
using simanalyzer::SimI2CRecordCapture;

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(SimI2CRecordCapture, RecordsFollowTheScriptTheSamplesPlay) {
  CaptureSettings settings;
  settings.sampleRateHz = 50000000;
  settings.sampleCount = 1u << 18;
  const auto truth = CaptureEngine::capture(settings, 3);
  ASSERT_GT(truth.i2cTransfers.size(), 2u);
  size_t dataBytes = 0;
  for (const auto& t : truth.i2cTransfers) dataBytes += t.bytes.size() - 1;
  EXPECT_EQ(dataBytes, truth.i2cBytes.size()) << "every written byte belongs to a transfer";

  for (int recordBytes : {8, 16}) {
    const std::vector<uint8_t> records = SimI2CRecordCapture::make(truth, recordBytes);
    ASSERT_EQ(records.size() % size_t(recordBytes), 0u);
    std::vector<uint8_t> bytes;
    uint64_t time = 0;
    size_t transfer = 0;
    for (size_t at = 0; at < records.size(); at += size_t(recordBytes)) {
      time += word(records, at) & 0xFFFFFF;
      const uint32_t w = word(records, at + 4);
      if (w & (1u << 11)) {
        ASSERT_LT(transfer, truth.i2cTransfers.size());
        EXPECT_EQ(time, truth.i2cTransfers[transfer].start) << "START at the sample SDA falls";
      }
      if (w & (1u << 12)) bytes.push_back(uint8_t(w >> 1));
      if (w & (1u << 9)) ++transfer;
    }
    EXPECT_EQ(transfer, truth.i2cTransfers.size());
    std::vector<uint8_t> expected;
    for (const auto& t : truth.i2cTransfers) expected.insert(expected.end(), t.bytes.begin(), t.bytes.end());
    EXPECT_EQ(bytes, expected);
  }
}

TEST(SimI2CRecordCapture, TheFirmwareOfAnyModel) {
  EXPECT_TRUE(SimI2CRecordCapture::IsI2CFamilyFirmware(600));
  EXPECT_TRUE(SimI2CRecordCapture::IsI2CFamilyFirmware(0x2200000 + 660));
  EXPECT_TRUE(SimI2CRecordCapture::IsI2CFamilyFirmware(1600)) << "the number the host selects it by";
  EXPECT_FALSE(SimI2CRecordCapture::IsI2CFamilyFirmware(610));
  EXPECT_FALSE(SimI2CRecordCapture::IsI2CFamilyFirmware(0));
}

}  // namespace
