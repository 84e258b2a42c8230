#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pa/espi/eSPICrc8.h"
#include "pa/espi/eSPIOobCollector.h"
#include "pa/espi/eSPIRpmcCollector.h"

namespace {

TEST(eSPICrc8, KnownPacketsAndTheBufferIsEmptiedAfterwards) {
  // Check values from a bit-serial CRC-8 (polynomial 07h, initial 0), the
  // same as python3-crcmod's 'crc-8'.
  struct Case {
    std::string bytes;
    uint8_t crc;
  };
  const Case cases[] = {
      {"", 0x00},
      {std::string("\x25", 1), 0xFB},          // GET_STATUS
      {"123456789", 0xF4},                     // the usual check string
      {std::string("\x08\x03\x00", 3), 0x6E},  // ACCEPT, status 0003h
  };
  for (const Case& c : cases) {
    eSPIByteBuffer buffer;
    for (char ch : c.bytes) buffer.Append(uint8_t(ch));
    EXPECT_EQ(eSPICrc8(buffer), c.crc) << c.bytes.size();
    EXPECT_TRUE(buffer.Empty());
  }
}

TEST(eSPIByteBuffer, GrowsInStepsOf128) {
  eSPIByteBuffer buffer;
  EXPECT_EQ(buffer.Capacity(), 128u);
  for (int i = 0; i < 129; ++i) buffer.Append(uint8_t(i));
  EXPECT_EQ(buffer.Capacity(), 256u);
  EXPECT_EQ(buffer.At(128), 128);
  EXPECT_EQ(buffer.At(500), 0) << "reads past the end give 0";
}

TEST(eSPIOobCollector, NamesTargetAndFieldsByDirection) {
  eSPIOobCollector collector;
  collector.Append(1);
  EXPECT_EQ(collector.Bytes().Size(), 0u) << "nothing collected before it is enabled";
  collector.Enable(false);
  collector.Append(0x21);
  EXPECT_EQ(collector.Bytes().Size(), 1u);
  const eSPIOobTarget* peci = eSPIOobCollector::FindTarget(0x21);
  ASSERT_NE(peci, nullptr) << "bit 0 of the address is ignored";
  EXPECT_STREQ(peci->name, "Intel PCH PECI SMBus MCTP");
  const eSPIOobCommand* command = eSPIOobCollector::FindCommand(peci, 0x01);
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(collector.Fields(command)->front(), "PECI Target Address");
  collector.Enable(true);
  EXPECT_STREQ(collector.Fields(command)->front(), "PECI Response/Error Status");
  EXPECT_EQ(eSPIOobCollector::FindTarget(0x40), nullptr);
  EXPECT_EQ(eSPIOobCollector::FindCommand(eSPIOobCollector::FindTarget(0x0E), 0x01), nullptr);
}

TEST(eSPIRpmcCollector, FlashReadsKeepTheirCompletionsApartFromRpmcAnswers) {
  eSPIRpmcCollector rpmc;
  rpmc.Reset();
  rpmc.OnCycleType(0x23);  // OP1 for the second device
  EXPECT_TRUE(rpmc.Collecting());
  EXPECT_EQ(rpmc.Device(), 1);
  rpmc.Append(0x9B);
  rpmc.Append(0x03);  // Request Monotonic Counter
  EXPECT_EQ(rpmc.CommandType(1), 3);
  rpmc.OnCycleType(0x24);  // OP2: answer pending
  rpmc.OnCycleType(0x00);  // a plain flash read
  rpmc.OnCycleType(0x0F);  // its completion
  EXPECT_FALSE(rpmc.Collecting()) << "the completion answers the flash read";
  rpmc.OnCycleType(0x0F);
  EXPECT_TRUE(rpmc.CollectingResponse());
  EXPECT_EQ(rpmc.Device(), 1);
  rpmc.Append(0xAA);
  EXPECT_EQ(rpmc.Bytes().Size(), 1u);
}

}  // namespace
