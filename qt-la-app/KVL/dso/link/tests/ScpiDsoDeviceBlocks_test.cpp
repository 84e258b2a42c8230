#include <gtest/gtest.h>

#include <cstring>

#include "dso/link/tests/DsoTestBench.h"
#include "dso/link/tests/ScriptedTransport.h"
#include "dso/link/tests/TestScpiDevice.h"

namespace {

// A device whose transport is a script of reply bytes.
class ScriptedDevice : public TestScpiDevice {
 public:
  ScriptedDevice(const QByteArray& bytes, int chunk) : TestScpiDevice(8, "SCRIPTED") {
    transport = new ScriptedTransport(bytes, chunk);
  }
  IDsoTransport* CreateTransport() override { return transport; }
  bool ProbeInstrument() override {
    SetChannelCount(1);
    return true;
  }
  ScriptedTransport* transport;
};

class BlockParsing : public DsoTestBench {};

TEST_F(BlockParsing, TruncatedAndCorruptHeadersAndData) {
  struct Case {
    QByteArray reply;
    int capacity;
    int maxPreamble;
    int64_t result;
    int64_t declared;
    const char* note;  // part of the note written, or empty
    const char* data;  // bytes stored, when result > 0
  };
  const Case cases[] = {
      {"#15hello\n", 16, 16, 5, 5, "", "hello"},
      {"#15hello", 16, 16, 5, 5, "", "hello"},  // no terminator: the drain finds nothing
      {"abc#15hello\n", 16, 3, 5, 5, "", "hello"},
      {"abcd#15hello\n", 16, 3, -1, 0, "block read failed (no '#' in the first bytes of the reply)", ""},
      {"", 16, 16, -1, 0, "block read failed (no reply)", ""},
      {"#", 16, 16, -1, 0, "block read failed (truncated after '#')", ""},
      {"#0hello\n", 16, 16, -1, 0, "block read failed (the digit after '#' is not 1..9)", ""},
      {"#x", 16, 16, -1, 0, "block read failed (the digit after '#' is not 1..9)", ""},
      {"#41", 16, 16, -1, 0, "block read failed (truncated inside the length field)", ""},
      {"#200\n", 16, 16, -1, 0, "block read failed (the block declares no data)", ""},
      {"#2x5hello\n", 16, 16, -1, 0, "block read failed (the block declares no data)", ""},
      {"#15hel", 16, 16, 3, 5, "block short by 2 bytes - session cleared", "hel"},
      {"#210helloworld\nNEXT", 5, 16, 5, 10, "", "hello"},
      {"#9999999999ab", 16, 16, 2, 999999999, "block short by 14 bytes - session cleared", "ab"},
  };
  for (const Case& c : cases) {
    for (int chunk : {1, 3, 1 << 30}) {
      SCOPED_TRACE(testing::Message() << c.reply.constData() << " chunk " << chunk);
      DsoCommandLog::Instance().Clear();
      ScriptedDevice device(c.reply, chunk);
      DsoOpenSettings settings;
      settings.brand = 8;
      ASSERT_TRUE(device.Open(settings));
      std::vector<uint8_t> buffer(static_cast<size_t>(c.capacity), 0xEE);
      int64_t declared = -5;
      EXPECT_EQ(device.ReadBlock(buffer.data(), c.capacity, declared, c.maxPreamble), c.result);
      EXPECT_EQ(declared, c.declared);
      if (*c.note) {
        EXPECT_TRUE(LogContains(c.note));
        EXPECT_GE(device.transport->resyncs, 1);
      } else {
        EXPECT_EQ(device.transport->resyncs, 0);
      }
      if (c.result > 0) {
        EXPECT_EQ(0, std::memcmp(buffer.data(), c.data, static_cast<size_t>(c.result)));
      }
    }
  }
}

TEST_F(BlockParsing, OversizeBlockIsDrainedUpToItsTerminator) {
  ScriptedDevice device("#210helloworld\nNEXT", 1 << 30);
  DsoOpenSettings settings;
  settings.brand = 8;
  ASSERT_TRUE(device.Open(settings));
  uint8_t buffer[5];
  int64_t declared = 0;
  EXPECT_EQ(device.ReadBlock(buffer, 5, declared, 16), 5);
  EXPECT_EQ(device.transport->Left(), 4);  // "NEXT" is the next reply's
  QByteArray preamble = "stale";
  EXPECT_EQ(device.ReadBlock(buffer, 5, declared, 3, &preamble), -1);
  EXPECT_EQ(preamble, "NEXT");
}

}  // namespace
