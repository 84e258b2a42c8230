#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "params/MsoSettingsRecord.h"
#include "params/cMsoCtrl.h"
#include "params/tests/BlockExpect.h"
#include "params/tests/FakeHolder.h"
#include "params/tests/FakeLink.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using zqparams::cMsoCtrl;

namespace {

struct Rig {
  explicit Rig(int family) : holder(family), ctrl(&holder, 0, family, clock) { ctrl.SetPacketLink(&link); }
  FakeHolder holder;
  FakeLink link;
  FakeClock clock;
  cMsoCtrl ctrl;
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, std::size_t size) {
  std::vector<uint8_t> out(size, 0);
  std::size_t at = 0;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(w >> (8 * i));
    at += 4;
  }
  return out;
}

}  // namespace

// Family 4: the trigger image and the analog block become register values.
TEST(cMsoCtrlTrigger, Family4ProgramsTheRegisterFile) {
  Rig rig(4);
  auto& e = *rig.holder.Encoder();
  e.SetSampleRate(100000000);    // register 4: divider 0
  e.SetDSOSampleRate(10000000);  // register 5: 200 MHz / (10 MHz * width 2) - 2
  e.SetChMask(0x01030005);       // analog 0 and 2; group 0: two channels; group 1: one
  e.SetTrigPosA(0x7FFF);
  e.SetTrigPosB(0x3FFF);
  rig.ctrl.SetWorkMode(0x1100);  // group 0 input on; group 1 complement
  const std::vector<uint8_t> image = Words({0x12, 0x3, 0x5, 0xABC, 0x7777}, 24);
  ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(image.data(), 24));

  struct Reg {
    uint32_t index;
    uint32_t value;
  };
  for (const Reg& r : {Reg{0, 0x40090104}, Reg{1, 0x12}, Reg{2, 0x77773ABC}, Reg{3, 0x01030005}, Reg{4, 0},
                       Reg{5, 8}, Reg{6, 0x50}, Reg{7, 0x00080010}, Reg{8, 0x20}, Reg{9, 0}, Reg{10, 0},
                       Reg{11, 0}, Reg{12, 0x22082208}}) {
    EXPECT_EQ(rig.ctrl.Register(r.index), r.value) << "register " << r.index;
  }
  EXPECT_EQ(rig.ctrl.AnalogRate(), 100000000);
  EXPECT_EQ(rig.ctrl.TriggerRateBase(), 10000000);
  EXPECT_EQ(rig.ctrl.AnalogChannelCount(), 2);
  EXPECT_EQ(rig.ctrl.AnalogChannels()[1], 2);
  EXPECT_EQ(rig.ctrl.AnalogWordCount(), 4u);
  ASSERT_FALSE(rig.link.control.empty());
  EXPECT_EQ(rig.link.control[0].data, Bytes({0x5A, 0x0F, 0x12, 0x06, 0x80}));
  int applies = 0;
  for (const auto& w : rig.link.writes) applies += w == EngineControl(1);
  EXPECT_EQ(applies, 1);
}

TEST(cMsoCtrlTrigger, Family4ChannelGroupWidths) {
  struct Row {
    uint32_t channelWord;
    int width;
    int group0, group1;
    std::vector<uint8_t> order0;
    uint32_t register5;  // at 10 MHz: 200 MHz / (10 MHz * width) - 2
  };
  const std::vector<Row> rows = {
      {0x00000001, 1, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 18},
      {0x000A0000, 2, 2, 0, {1, 3, 0, 2, 4, 5, 6, 7}, 8},
      {0x00070000, 4, 4, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 3},
      {0x1F0F0000, 8, 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 0x80000000},  // 25 MHz * 8 is the register clock: no
                                                                    // divider
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.channelWord));
    Rig rig(4);
    auto& e = *rig.holder.Encoder();
    e.SetSampleRate(50000000);
    e.SetDSOSampleRate(row.width == 8 ? 25000000 : 10000000);
    e.SetChMask(row.channelWord);
    const std::vector<uint8_t> image(24, 0);
    ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(image.data(), 24));
    EXPECT_EQ(rig.ctrl.CommonWidth(), row.width);
    EXPECT_EQ(rig.ctrl.GroupWidth(0), row.group0);
    EXPECT_EQ(rig.ctrl.GroupWidth(1), row.group1);
    EXPECT_EQ(std::vector<uint8_t>(rig.ctrl.GroupOrder(0), rig.ctrl.GroupOrder(0) + 8), row.order0);
    EXPECT_EQ(rig.ctrl.Register(5), row.register5);
    EXPECT_EQ(rig.ctrl.Register(4), 2u);
  }
}

TEST(cMsoCtrlTrigger, RefusedImagesChangeNothing) {
  struct Row {
    std::string name;
    int family;
    int64_t rate;
    int32_t length;
  };
  for (const Row& row : {Row{"no sample rate", 4, 0, 24}, Row{"short family-4 image", 4, 1000, 23},
                         Row{"short family-9 image", 9, 1000, 83}}) {
    SCOPED_TRACE(row.name);
    Rig rig(row.family);
    if (row.rate) rig.holder.Encoder()->SetSampleRate(row.rate);
    const std::vector<uint8_t> image(84, 1);
    const std::vector<uint8_t> before(rig.ctrl.Settings().Data(), rig.ctrl.Settings().Data() + 1216);
    EXPECT_FALSE(rig.ctrl.ApplyTriggerImage(image.data(), row.length));
    EXPECT_TRUE(rig.link.writes.empty());
    EXPECT_EQ(rig.ctrl.Register(0), 0u);
    EXPECT_EQ(std::vector<uint8_t>(rig.ctrl.Settings().Data(), rig.ctrl.Settings().Data() + 1216), before);
  }
}

// Family 9: the image and the analog block rewrite the settings record; the
// probe DACs are written when the status reports a probe.
TEST(cMsoCtrlTrigger, Family9RewritesTheSettingsRecord) {
  Rig rig(9);
  auto& e = *rig.holder.Encoder();
  e.SetSampleRate(500000000);     // k = 2; above the scope clock: period 0
  e.SetDSOSampleRate(100000000);  // scope period 250 / 100 - 1 = 1
  e.SetChMask(0x00030100);        // analog channel 8, logic groups 0 and 1
  e.SetAuxA(0, 0xA0);
  rig.ctrl.SetWorkMode(1);
  rig.link.answers.push_back(Words({0x3000}, 128));  // probe present

  std::vector<uint8_t> image(84, 0);
  const auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 0);  // mode 0
  put32(4, 1);
  put32(8, 5);
  put32(12, 0xBEEF);
  put32(24, 0x23);
  put32(28, 0xCAFE);
  put32(32, 1);
  const uint8_t edge[16] = {1, 2, 3, 0, 0xA, 0xB, 0xC, 0xD, 3, 0, 1, 2, 0, 1, 0, 1};
  std::memcpy(&image[36], edge, 16);
  put32(52, 0x1111);
  put32(56, 0x2222);
  put32(60, 0x3333);
  put32(64, 0x4444);
  put32(68, 1);
  put32(72, 2);
  put32(76, 3);
  put32(80, 4);

  std::vector<uint8_t> defaults(1216);
  {
    zqparams::MsoSettingsRecord record{};
    zqparams::MsoSettings::SetDefaults(record);
    std::memcpy(defaults.data(), record.Data(), 1216);
  }
  ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(image.data(), 84));
  const std::vector<uint8_t> expected =
      blockexpect::Patched(defaults, {{0, Le32(0x34032C10)},
                                      {4, Le32(1)},
                                      {8, Bytes({0x7A, 0x40, 0x0B, 0x80, 0x3C, 0xC0, 0x4D, 0x00})},
                                      {16, Le32(0x04030201)},
                                      {28, Le32(0xCAFE)},
                                      {32, Le32(0x30000005)},
                                      {48, Le16(0xBEEF)},
                                      {56, Bytes({0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44})},
                                      {64, Le32(2)},
                                      {72, Le32(0x00FFFFFF)},
                                      {136, Le32(0xA0)}});
  EXPECT_EQ(blockexpect::Differences(expected, rig.ctrl.Settings().Data(), 1216), "");

  // Mode-1 codes of the default 1600 mV: 28713 (0x7029).
  ASSERT_EQ(rig.link.tca.size(), 2u);
  EXPECT_EQ(rig.link.tca[0].data, Bytes({0x31, 0x70, 0x29}));
  EXPECT_EQ(rig.link.tca[1].data, Bytes({0x30, 0x70, 0x29}));
  // Only the status read goes out; the record waits for the next settings image.
  ASSERT_EQ(rig.link.writes.size(), 1u);
  EXPECT_EQ(rig.link.writes[0], ReadRequest(0, 32));
}

TEST(cMsoCtrlTrigger, Family9ModesAndDdr) {
  struct Row {
    std::string name;
    uint32_t mode;
    uint8_t ddr;
    uint32_t channelWord;
    std::vector<blockexpect::Patch> record;
  };
  // Rates: 100 MHz logic (period 1.5 -> 1) and 50 MHz scope (period 4).
  const std::vector<Row> rows = {
      {"mode 0x20000 without analog channels",
       0x20000,
       0,
       0x00010000,
       {{0, Le32(0x14002400)},
        {4, Le32(4)},
        {32, Le32(0x00004004)},
        {64, Le32(0x80000001)},
        {72, Le32(0x00FFFFFF)},
        {132, Le32(4)}}},
      {"mode 0x10000 analog only with DDR",
       0x10000,
       1,
       0x00000003,
       {{0, Le32(0x04012000)},
        {4, Le32(1)},
        {32, Le32(0xE0008000)},
        {64, Le32(1)},
        {72, Le32(0x00FFFFFF)},
        {116, Le32(3)},
        {132, Le32(1)}}},
      {"mode 2",
       2,
       0,
       0x00000100,
       {{0, Le32(0x04002400)},
        {4, Le32(1)},
        {32, Le32(0x00028000)},
        {64, Le32(0)},
        {72, Le32(0x00FFFFFF)},
        {132, Le32(1)}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig(9);
    auto& e = *rig.holder.Encoder();
    e.SetSampleRate(100000000);
    e.SetDSOSampleRate(50000000);
    e.SetChMask(row.channelWord);
    rig.ctrl.SetDdrFlag(row.ddr);
    rig.link.answers.push_back(Words({0}, 128));
    const std::vector<uint8_t> image = Words({row.mode}, 84);
    zqparams::MsoSettingsRecord defaults{};
    zqparams::MsoSettings::SetDefaults(defaults);
    const std::vector<uint8_t> before(defaults.Data(), defaults.Data() + 1216);
    ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(image.data(), 84));
    // The edge words of an all-zero image: only bit 4 set in each.
    std::vector<blockexpect::Patch> patches = {{8, Bytes({0x10, 0, 0x10, 0, 0x10, 0, 0x10, 0})},
                                               {56, Bytes({0, 0, 0, 0, 0, 0, 0, 0})}};
    patches.insert(patches.end(), row.record.begin(), row.record.end());
    EXPECT_EQ(
        blockexpect::Differences(blockexpect::Patched(before, patches), rig.ctrl.Settings().Data(), 1216),
        "");
    EXPECT_TRUE(rig.link.tca.empty());
  }
}
