#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "params/MsoSettingsRecord.h"
#include "params/cMsoCtrl.h"
#include "params/tests/ControllerTable.h"
#include "params/tests/FakeLink.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cBaseCtrl;
using zqparams::cMsoCtrl;
using zqparams::cParamBase;

namespace {

const std::vector<uint8_t> kMagic = Le32(0x17629496);

ControllerMaker MsoMaker(int family) {
  return
      [family](zqparams::ParamHolderAccess* holder) { return std::make_unique<cMsoCtrl>(holder, 0, family); };
}

cMsoCtrl& Mso(cBaseCtrl& c) { return static_cast<cMsoCtrl&>(c); }

// A controller with a fake device behind it.
struct Rig {
  explicit Rig(int family) : holder(family), ctrl(&holder, 0, family, clock) { ctrl.SetPacketLink(&link); }
  cParamBase& encoder() { return *holder.Encoder(); }
  FakeHolder holder;
  FakeLink link;
  FakeClock clock;
  cMsoCtrl ctrl;
};

std::vector<uint8_t> StatusWords(uint32_t word0) {
  std::vector<uint8_t> status(128, 0);
  for (int i = 0; i < 4; ++i) status[i] = static_cast<uint8_t>(word0 >> (8 * i));
  return status;
}

}  // namespace

TEST(cMsoCtrl, FillsCommandBlocks) {
  static uint16_t flags = 0x0088;
  const std::vector<FillRow> rows = {
      {"type 0 template",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetTrigOutBehavior(0xFFFFFFFF);
         e.SetPassCnt(0);
         c.SetAutoRefFlag(1);
       },
       0,
       0,
       true,
       {{16, kMagic},
        {20, Bytes({0})},
        {40, Repeat(0xFF, 6)},
        {46, Bytes({0x13, 0x10})},
        {108, Le32(0xBFFFFFFF)},
        {112, Le32(0x00FFFFFF)},
        {120, Le32(0xFA93)}}},
      {"type 0 clears the external pin",
       [](cParamBase& e, cBaseCtrl&) { e.EnableExtPin(1); },
       0,
       1024,
       true,
       {{16, kMagic},
        {40, Repeat(0xFF, 6)},
        {46, Bytes({0x13})},
        {112, Le32(0x00FFFFFF)},
        {120, Le32(0xFA93)}}},
      {"type 1 with work mode bit 8",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetModelCode(403);
         e.SetAuxB(0, 0xB0);
         e.SetChMaskLo(0x0F, 0);
         Mso(c).SetWorkMode(0x100);
         c.SetFanControl(5);
       },
       1,
       1024,
       true,
       {{16, kMagic},
        {20, Bytes({1})},
        {32, Le32(0xB0)},
        {48, Le32(0x0F)},
        {108, Le32(0x40000000)},
        {120, Le32(0x5000)},
        {152, Le32(1)}}},
      {"type 1 with work mode bit 9",
       [](cParamBase&, cBaseCtrl& c) { Mso(c).SetWorkMode(0x200); },
       1,
       1024,
       true,
       {{16, kMagic}, {20, Bytes({1})}, {112, Le32(0x80000000)}, {120, Le32(0xF000)}, {152, Le32(1)}}},
      {"type 1 with work mode bit 0 in place",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetPassCnt(3);
         Mso(c).SetWorkMode(0x1);
         c.SetAutoRefFlag(1);
       },
       1,
       0,
       true,
       {{16, kMagic},
        {20, Bytes({1})},
        {47, Bytes({0x10})},
        {108, Le32(0x40000000)},
        {112, Le32(0x80000002)},
        {120, Le32(0xF000)},
        {152, Le32(1)}}},
      {"type 3 carries the control flags",
       [](cParamBase&, cBaseCtrl& c) { c.SetControlFlagWord(&flags); },
       3,
       1024,
       true,
       {{16, kMagic}, {20, Bytes({3, 0x88, 0x00})}}},
      {"type 6", nullptr, 6, 1024, true, {{16, kMagic}, {20, Bytes({6, 0x14, 0x00})}}},
      {"type 9", nullptr, 9, 1024, true, {{16, kMagic}, {20, Bytes({9, 0x80, 0x80})}}},
      {"type 13 is the header only", nullptr, 13, 1024, true, {{16, kMagic}, {20, Bytes({13})}}},
  };
  RunFillTable(4, MsoMaker(4), rows);
}

// What each command of the register file and the stream control sends.
TEST(cMsoCtrl, CommandsSendTheirMessages) {
  struct Row {
    std::string name;
    int family;
    std::function<bool(Rig&)> run;
    bool result;
    std::vector<std::vector<uint8_t>> writes;
    std::vector<uint8_t> loadCodes = {};  // codes of the vendor load requests, in order
  };
  const std::vector<Row> rows = {
      {"register write under a mask",
       4,
       [](Rig& r) {
         r.ctrl.WriteRegister(3, 0xFF, 0xFFFF);
         return r.ctrl.WriteRegister(3, 0xF00, 0x1234);
       },
       true,
       {RegisterWrite(3, 0xFF), RegisterWrite(3, 0x2FF)}},
      {"register 32 does not exist", 4, [](Rig& r) { return r.ctrl.WriteRegister(32, ~0u, 1); }, false, {}},
      {"set and clear a bit",
       4,
       [](Rig& r) {
         r.ctrl.SetRegisterBit(5 | (3u << 16));
         return r.ctrl.ClearRegisterBit(5 | (3u << 16));
       },
       true,
       {RegisterWrite(5, 8), RegisterWrite(5, 0)}},
      {"threshold register group 1 keeps 14 bits",
       4,
       [](Rig& r) {
         r.ctrl.SetThresholdRegister(0, 0x12);
         return r.ctrl.SetThresholdRegister(1, 0x1FFFF);
       },
       true,
       {RegisterWrite(12, 0x12), RegisterWrite(12, 0x3FFF0012)}},
      {"force trigger, family 4",
       4,
       [](Rig& r) {
         r.ctrl.ForceTrigger(true);
         return r.ctrl.ForceTrigger(false);
       },
       true,
       {EngineControl(2), EngineControl(4)}},
      {"force trigger, family 9",
       9,
       [](Rig& r) { return r.ctrl.ForceTrigger(true); },
       true,
       {EngineControl(16)}},
      {"stream start, family 4",
       4,
       [](Rig& r) { return r.ctrl.StartStream(); },
       true,
       {RegisterWrite(0, 0x80), ReadRequest(0x30000, 8192)}},
      {"stop request, family 4",
       4,
       [](Rig& r) {
         r.ctrl.StartStream();
         return r.ctrl.StopRequest();
       },
       true,
       {RegisterWrite(0, 0x80), ReadRequest(0x30000, 8192), RegisterWrite(0, 0)},
       {136}},
      {"stop request, family 9", 9, [](Rig& r) { return r.ctrl.StopRequest(); }, true, {EngineControl(8)}},
      {"stream stop, family 9", 9, [](Rig& r) { return r.ctrl.StopStream(); }, true, {EngineControl(8)}},
      {"data request, family 4",
       4,
       [](Rig& r) { return r.ctrl.RequestData(100, true, true); },
       true,
       {RegisterWrite(0, 0x80), ReadRequest(0x30000, 8192)}},
      {"data request, family 4, nothing to send",
       4,
       [](Rig& r) { return r.ctrl.RequestData(100, false, false); },
       true,
       {}},
      // The default settings give depth exponent 14: 2^32 >> 14 bytes.
      {"data request, family 9, whole memory",
       9,
       [](Rig& r) { return r.ctrl.RequestData(100, false, true); },
       true,
       {ReadRequest(0x10001, 8192)}},
      {"data request, family 9, DDR",
       9,
       [](Rig& r) {
         r.ctrl.SetDdrFlag(1);
         return r.ctrl.RequestData(100, false, true);
       },
       true,
       {ReadRequest(0x10001, 100)}},
      {"LA mode, family 4, on a model with bit 28 and flag bit 6",
       4,
       [](Rig& r) {
         r.ctrl.SetModelCode(431);
         r.ctrl.WriteRegister(7, ~0u, 7);
         return r.ctrl.InitLAMode() && r.ctrl.Register(7) == 0 && r.ctrl.LaModeMarker() == 0x0101;
       },
       true,
       {RegisterWrite(7, 7), RegisterWrite(0, 0x30000000)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig(row.family);
    rig.holder.flags_[431] = 0x40;
    EXPECT_EQ(row.run(rig), row.result);
    EXPECT_EQ(rig.link.writes, row.writes);
    std::vector<uint8_t> loads;
    for (const auto& call : rig.link.control) {
      if (!call.data.empty()) loads.push_back(call.data[4]);
    }
    EXPECT_EQ(loads, row.loadCodes);
  }
}

TEST(cMsoCtrl, StreamStartOnFamily9SendsTheSettingsImageFirst) {
  Rig rig(9);
  ASSERT_TRUE(rig.ctrl.StartStream());
  ASSERT_EQ(rig.link.writes.size(), 2u);
  const std::vector<uint8_t>& image = rig.link.writes[0];
  ASSERT_EQ(image.size(), 1224u);
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 8),
            Bytes({0x06, 0x12, 0x42, 0x57, 0, 0, 0x30, 0x01}));
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 8, image.end()),
            std::vector<uint8_t>(rig.ctrl.Settings().Data(), rig.ctrl.Settings().Data() + 1216));
  EXPECT_EQ(rig.link.writes[1], EngineControl(4));
}

TEST(cMsoCtrl, SettingsRecordDefaults) {
  FakeHolder holder(9);
  cMsoCtrl ctrl(&holder, 0, 9);
  std::vector<uint8_t> expected = blockexpect::Patched(
      std::vector<uint8_t>(1216, 0), {{0, Le32(0xF00E0000)},
                                      {8, Bytes({0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40})},
                                      {32, Le32(0x20000000)},
                                      {44, Le32(0x03000000)},
                                      {48, Repeat(0, 16)},
                                      {64, Le32(1)},
                                      {76, Le32(10000000)},
                                      {108, Le32(4999)},
                                      {116, Le32(15)},
                                      {120, Bytes({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE})},
                                      {128, Le32(0x65006500)}});
  for (std::size_t at = 48; at < 64; at += 4)
    expected = blockexpect::Patched(expected, {{at, Le32(0x80008000)}});
  EXPECT_EQ(blockexpect::Differences(expected, ctrl.Settings().Data(), 1216), "");
}

TEST(cMsoCtrl, ReadWordsCollectsSplitAnswersAndFailsOnABadDevice) {
  struct Row {
    std::string name;
    std::vector<std::vector<uint8_t>> answers;
    bool result;
    uint64_t elapsedMs;
    uint32_t readCostMs = 0;  // how long each read blocks in the device
  };
  const std::vector<uint8_t> half(16, 0xAB);
  const std::vector<Row> rows = {
      {"one answer", {Repeat(0xAB, 32)}, true, 0},
      {"two halves, the second after a pause", {half, half}, true, 100},
      {"more than asked", {Repeat(0xAB, 36)}, false, 0},
      {"silent: thirty reads", {}, false, 2900},
      {"part of the answer, then silence", {half}, false, 2900},
      {"reads that time out: given up after three seconds", {}, false, 3200, 1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig(4);
    for (const auto& a : row.answers) rig.link.answers.push_back(a);
    rig.link.clock = &rig.clock;
    rig.link.readCostMs = row.readCostMs;
    std::vector<uint8_t> buffer(32, 0);
    const uint64_t start = rig.clock.now;
    EXPECT_EQ(rig.ctrl.ReadWords(8, buffer.data(), 2, 3), row.result);
    EXPECT_EQ(rig.clock.now - start, row.elapsedMs);
    ASSERT_FALSE(rig.link.writes.empty());
    EXPECT_EQ(rig.link.writes[0], ReadRequest(0x30002, 8));
    if (row.result) {
      EXPECT_EQ(buffer, Repeat(0xAB, 32));
    }
  }
  FakeHolder holder(4);
  std::vector<uint8_t> buffer(32, 0);
  cMsoCtrl offline(&holder, 0, 4);
  EXPECT_FALSE(offline.ReadWords(8, buffer.data(), 0, 0));
}

TEST(cMsoCtrl, OfflineStatusAndCalibrationAreFabricated) {
  FakeHolder holder(4);
  holder.flags_[401] = 0x04;  // 16 groups
  holder.flags_[402] = 0x40;  // 8 groups
  cMsoCtrl ctrl(&holder, 0, 4);

  std::vector<uint8_t> status8(32, 0xFF);
  ASSERT_TRUE(ctrl.ReadStatus8(status8.data()));
  EXPECT_EQ(blockexpect::Differences(
                blockexpect::Patched(Repeat(0xFF, 32), {{2, Le16(0x2686)}, {20, Le32(0xFC00007F)}}),
                status8.data(), 32),
            "");
  std::vector<uint8_t> raw(32, 0x11);
  EXPECT_TRUE(ctrl.ReadStatus8Raw(raw.data()));
  EXPECT_EQ(raw, Repeat(0x11, 32));
  std::vector<uint8_t> status32(160, 0);
  ASSERT_TRUE(ctrl.ReadStatus32(status32.data()));
  EXPECT_EQ(blockexpect::Differences(
                blockexpect::Patched(Repeat(0, 160), {{2, Le16(0x2686)}, {8, Le32(0x40000000)}}),
                status32.data(), 160),
            "");

  std::vector<uint8_t> calibration(65536, 0xEE);
  EXPECT_FALSE(ctrl.ReadCalibration(calibration.data()));  // model 0 has neither flag
  struct Row {
    uint32_t model;
    int groups;
  };
  for (const Row& row : {Row{401, 16}, Row{402, 8}}) {
    ctrl.SetModelCode(row.model);
    ASSERT_TRUE(ctrl.ReadCalibration(calibration.data()));
    std::vector<blockexpect::Patch> patches;
    for (std::size_t half = 0; half < 2; ++half) {
      for (int i = 0; i < row.groups; ++i) {
        const std::size_t base = half * 32768 + 4 * (static_cast<std::size_t>(i) * 512);
        patches.push_back({base + 4 * (i % 8 < 4 ? 221 : 204), Le32(1000)});
        patches.push_back({base + 4 * 254, Le32(1000)});
      }
    }
    EXPECT_EQ(
        blockexpect::Differences(blockexpect::Patched(Repeat(0, 65536), patches), calibration.data(), 65536),
        "")
        << row.model;
  }
}

TEST(cMsoCtrl, WithoutADeviceCommandsSucceedSilently) {
  FakeHolder holder(4);
  cMsoCtrl ctrl(&holder, 0, 4);
  EXPECT_TRUE(ctrl.WriteRegister(2, ~0u, 9));
  EXPECT_EQ(ctrl.Register(2), 9u);
  EXPECT_TRUE(ctrl.StartStream());
  EXPECT_TRUE(ctrl.StopStream());
  EXPECT_TRUE(ctrl.SetPodDac(0, 1));
  uint8_t byte = 0;
  EXPECT_EQ(ctrl.ReadRaw(&byte, 1), 0);
  EXPECT_TRUE(ctrl.InitLAMode());
  EXPECT_EQ(ctrl.LaModeMarker(), 0);  // nothing to mark without a device
  const std::vector<uint8_t> image(84, 0);
  EXPECT_FALSE(ctrl.ApplyTriggerImage(image.data(), 84));
}

TEST(cMsoCtrl, StreamStopOnFamily4DrainsToTheEndMarker) {
  Rig rig(4);
  std::vector<uint8_t> marked(0x8000, 0);
  marked[32760] = 0x54;
  marked[32761] = 0x34;
  marked[32762] = 0x12;
  rig.link.answers = {std::vector<uint8_t>(0x8000, 0x55), marked, std::vector<uint8_t>(0x8000, 0x66)};
  rig.ctrl.SetRegisterBit(0 | (7u << 16));
  EXPECT_TRUE(rig.ctrl.StopStream());
  EXPECT_EQ(rig.link.reads, 2);
  EXPECT_EQ(rig.ctrl.Register(0), 0u);
  ASSERT_EQ(rig.link.control.size(), 4u);
  EXPECT_EQ(rig.link.control[0].request, 204);
  EXPECT_EQ(rig.link.control[0].data, Bytes({0x5A, 0x0F, 0x12, 0x06, 136}));
  EXPECT_EQ(rig.link.control[2].data, Bytes({0x5A, 0x0F, 0x12, 0x06, 128}));

  // A short piece ends the drain as well.
  Rig shortPiece(4);
  shortPiece.link.answers = {std::vector<uint8_t>(100, 0), std::vector<uint8_t>(0x8000, 0)};
  EXPECT_TRUE(shortPiece.ctrl.StopStream());
  EXPECT_EQ(shortPiece.link.reads, 1);
}

TEST(cMsoCtrl, LoadRequestAnswersTheFifthByte) {
  Rig rig(4);
  uint8_t out = 0;
  EXPECT_TRUE(rig.ctrl.LoadRequest(17, &out, false));
  EXPECT_EQ(out, 0xE4);
  ASSERT_EQ(rig.link.control.size(), 2u);
  EXPECT_EQ(rig.link.control[0].request, 205);
  EXPECT_EQ(rig.link.control[1].request, 204);
}

TEST(cMsoCtrl, LaModeOnFamily9WaitsForTheEngine) {
  // Ready on the first poll.
  Rig ready(9);
  ready.encoder().SetAuxA(1, 0xA1);
  ready.link.answers = {StatusWords(1u << 14)};
  EXPECT_TRUE(ready.ctrl.InitLAMode());
  EXPECT_EQ(ready.ctrl.Settings().U32(140), 0xA1u);
  ASSERT_EQ(ready.link.writes.size(), 4u);
  EXPECT_EQ(ready.link.writes[0].size(), 1224u);
  EXPECT_EQ(ready.link.writes[1], EngineControl(1));
  EXPECT_EQ(ready.link.writes[2], ReadRequest(0, 32));
  EXPECT_EQ(ready.link.writes[3], EngineControl(32));

  // Never ready: the apply is sent once more after three seconds, and the
  // wait ends after six.
  Rig stuck(9);
  for (int i = 0; i < 200; ++i) stuck.link.answers.push_back(StatusWords(0));
  const uint64_t start = stuck.clock.now;
  EXPECT_FALSE(stuck.ctrl.InitLAMode());
  int applies = 0;
  for (const auto& w : stuck.link.writes) applies += w == EngineControl(1);
  EXPECT_EQ(applies, 2);
  EXPECT_GE(stuck.clock.now - start, 6000u);
  EXPECT_LT(stuck.clock.now - start, 6100u);
  for (const auto& w : stuck.link.writes) EXPECT_NE(w, EngineControl(32));
}

TEST(cMsoCtrl, PodDacGoesThroughThePortExpander) {
  Rig rig(4);
  EXPECT_TRUE(rig.ctrl.SetPodDac(0, 0x1234));
  EXPECT_TRUE(rig.ctrl.SetPodDac(1, 0x0056));
  ASSERT_EQ(rig.link.tca.size(), 2u);
  EXPECT_EQ(rig.link.tca[0].data, Bytes({0x31, 0x12, 0x34}));
  EXPECT_EQ(rig.link.tca[1].data, Bytes({0x30, 0x00, 0x56}));
  EXPECT_EQ(rig.link.tca[0].length, 3);
  EXPECT_EQ(rig.link.tca[0].port, 16);
  EXPECT_EQ(rig.link.tca[0].value, 32);
  EXPECT_EQ(rig.link.tca[0].write, 1);
}
