#include <gtest/gtest.h>

#include <cstring>

#include "PluginMsgInfo.h"

namespace {

class PluginMsgInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMsgInfoStore(); }
};

TEST_F(PluginMsgInfoTest, ValueListStopsAtTheTerminator) {
  int32_t hostList[] = {-1};
  SetMsgInfo(kMsgValueList, hostList);
  int32_t out[16] = {};
  EXPECT_FALSE(GetMsgInfo(kMsgValueList, out));
  EXPECT_EQ(out[0], -1);

  int32_t full[16];
  for (int i = 0; i < 16; ++i) full[i] = i * 3;
  SetMsgInfo(kMsgValueList, full);
  EXPECT_TRUE(GetMsgInfo(kMsgValueList, out));
  EXPECT_EQ(std::memcmp(out, full, sizeof full), 0);
}

TEST_F(PluginMsgInfoTest, TimeRecordKeepsEightyEightBytes) {
  struct {
    PluginTimeInfo info;
    uint8_t beyond[8];
  } host;
  std::memset(&host, 0x5A, sizeof host);
  for (int32_t size : {96, 0}) {
    host.info.size = uint32_t(size);
    host.info.lastSample = 1234;  // bytes 88..95: beyond what is kept
    SetMsgInfo(kMsgTimeInfo, &host.info);
    PluginTimeInfo out;
    std::memset(&out, 0, sizeof out);
    out.size = 96;
    EXPECT_TRUE(GetMsgInfo(kMsgTimeInfo, &out));
    EXPECT_EQ(out.size, 88u) << size;
    EXPECT_EQ(out.sampleRate, host.info.sampleRate);
    EXPECT_EQ(out.lastSample, 0) << "only 88 bytes are kept";
  }
  // A reader offering 16 bytes gets 16, and the size word 88.
  int64_t small[3] = {16, 0, 77};
  EXPECT_TRUE(GetMsgInfo(kMsgTimeInfo, small));
  EXPECT_EQ(int32_t(small[0]), 88);
  EXPECT_EQ(small[2], 77);
  SetMsgInfo(kMsgTimeInfo, nullptr);  // ignored
}

TEST_F(PluginMsgInfoTest, IndexedTableFlagsAndUpperIdBits) {
  int32_t v = 55;
  SetMsgInfo(5 | (19u << 16), &v);
  int32_t out = 0;
  EXPECT_TRUE(GetMsgInfo(5 | (19u << 16), &out));
  EXPECT_EQ(out, 55);
  v = 66;
  SetMsgInfo(5 | (400u << 16), &v);  // outside the table: dropped
  EXPECT_FALSE(GetMsgInfo(5 | (400u << 16), &out));

  char other[] = "Other";
  SetMsgInfo(10, other);
  EXPECT_FALSE(GetMsgInfo(10, nullptr));
  char magic[] = "RA Virado";
  SetMsgInfo(10, magic);
  EXPECT_TRUE(GetMsgInfo(10, nullptr));
  SetMsgInfo(10, other);
  EXPECT_TRUE(GetMsgInfo(10, nullptr)) << "sticky";
  SetMsgInfo(kMsgDeviceFamily, nullptr);
  EXPECT_TRUE(GetMsgInfo(kMsgDeviceFamily, nullptr));

  char dir[] = "/work/dir/";
  SetMsgInfo(0x10000, dir);  // message 0 with a non-zero upper half
  char text[kPluginWorkDirBufferSize];
  EXPECT_TRUE(GetMsgInfo(kMsgWorkDirectory, text));
  EXPECT_STREQ(text, "/work/dir/");
  EXPECT_FALSE(GetMsgInfo(kMsgWorkDirectory, nullptr));
  EXPECT_FALSE(GetMsgInfo(99, text));

  EXPECT_EQ(MsgInfoInt6(), 0);
  int32_t six = -17;
  SetMsgInfo(6, &six);
  EXPECT_EQ(MsgInfoInt6(), -17);
}

}  // namespace
