// The MSO family controller against the simulated mixed-signal analyzer:
// what the controller's operations leave in the device's register file and
// settings record, and how the LA-mode stream starts and drains.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SimDevice.h"
#include "mso/MsoStream.h"
#include "mso/SimMsoBulk.h"
#include "params/PacketLink.h"
#include "params/cMsoCtrl.h"
#include "params/tests/FakeHolder.h"
#include "params/tests/FakeLink.h"
#include "zqplatform/UsbStatus.h"

using simanalyzer::MsoStream;
using simanalyzer::SimDevice;
using simanalyzer::SimMsoBulk;
using zqparams::cMsoCtrl;

namespace {

// The packet link straight into a simulated device: data pipe and the
// control pipe's vendor requests.
class SimLink : public zqparams::PacketLink {
 public:
  explicit SimLink(SimDevice& device) : device_(device) {}
  bool WriteData(uint32_t, const uint8_t* data, int32_t length) override {
    int done = 0;
    return device_.bulkWrite(data, length, &done) == zqplatform::kUsbOk && done == length;
  }
  bool ReadData(uint32_t, uint8_t* buffer, int32_t* length) override {
    int done = 0;
    const bool ok = device_.bulkRead(buffer, *length, &done, 200) == zqplatform::kUsbOk;
    *length = ok ? done : 0;
    return ok;
  }
  bool RW_TCA(uint32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t) override { return true; }
  bool WriteToCtrlEndPoint(uint32_t, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                           int32_t length) override {
    int done = 0;
    return device_.control(0x40, request, value, index, data, uint16_t(length), &done) == zqplatform::kUsbOk;
  }
  bool ReadFromCtrlEndPoint(uint32_t, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                            int32_t* length) override {
    int done = 0;
    const bool ok =
        device_.control(0xC0, request, value, index, data, uint16_t(*length), &done) == zqplatform::kUsbOk;
    *length = done;
    return ok;
  }

 private:
  SimDevice& device_;
};

simanalyzer::SimDeviceOptions Options(int32_t model, int engine = 0) {
  simanalyzer::SimDeviceOptions options;
  options.modelCode = model;
  options.msoEngine = engine;
  options.msoStream.blocks = 0;
  return options;
}

// A controller of `family` for `model` wired to a simulated analyzer of
// that model; time passes only when the controller waits.
struct SimRig {
  SimRig(int family, int32_t model, int engine = 0)
      : device(Options(model, engine)), link(device), holder(family), ctrl(&holder, 0, family, clock) {
    holder.flags_[403] = 0x04;
    holder.flags_[400] = 0x40;
    holder.flags_[530] = 0x40;
    ctrl.SetModelCode(uint32_t(model));
    ctrl.SetPacketLink(&link);
  }
  SimMsoBulk& sim() { return *static_cast<SimMsoBulk*>(device.bulkHandler()); }
  zqparams::cParamBase& encoder() { return *holder.Encoder(); }
  int lines(const std::string& text) const {
    const auto log = device.log();
    return int(std::count(log.begin(), log.end(), text));
  }

  SimDevice device;
  SimLink link;
  FakeHolder holder;
  FakeClock clock;
  cMsoCtrl ctrl;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

std::vector<uint8_t> Words(std::initializer_list<std::pair<size_t, uint32_t>> fields, size_t size) {
  std::vector<uint8_t> image(size, 0);
  for (const auto& f : fields)
    for (int i = 0; i < 4; ++i) image[f.first + size_t(i)] = uint8_t(f.second >> (8 * i));
  return image;
}

}  // namespace

TEST(cMsoCtrlSim, LaModeSetsTheFrontEndBitOfTheModel) {
  struct Row {
    int32_t model;
    uint32_t reg0;
  };
  // Flag 0x40 gives bit 29; models 403, 431 and 443 bit 28.
  for (const Row& row : {Row{403, 1u << 28}, Row{400, 1u << 29}}) {
    SimRig rig(4, row.model);
    ASSERT_TRUE(rig.ctrl.InitLAMode());
    EXPECT_EQ(rig.sim().registers()[0], row.reg0) << row.model;
    EXPECT_EQ(rig.ctrl.LaModeMarker(), 0x0101);
  }
}

TEST(cMsoCtrlSim, ARegisterBeyondTheFileIsRefusedWithoutTraffic) {
  SimRig rig(4, 403);
  const int before = rig.sim().transfers();
  EXPECT_FALSE(rig.ctrl.WriteRegister(32, 0xFFFFFFFF, 1));
  EXPECT_EQ(rig.sim().transfers(), before);
  EXPECT_TRUE(rig.ctrl.WriteRegister(31, 0x0000FF00, 0x1234));
  EXPECT_EQ(rig.sim().registers()[31], 0x1200u) << "only the masked bits";
  EXPECT_EQ(rig.sim().transfers(), before + 1);
}

// Family 4: the trigger image and the analog block program registers 0 to
// 12; the expected words follow the register layout step by step.
TEST(cMsoCtrlSim, TriggerImageProgramsTheRegisterFile) {
  struct Row {
    const char* name;
    uint32_t workMode, rate0, rate1, channels;
    std::vector<uint8_t> image;
    std::array<uint32_t, 12> registers;  // 0 to 11
  };
  const std::vector<Row> rows = {
      {"two analog channels, groups of one and two",
       0,
       100000000,
       10000000,
       0x03010005,
       Words({{0, 0x1A5}, {4, 0x7}, {8, 0x13}, {12, 0xABC}, {16, 0xBEEF}}, 24),
       {0x500C0104, 0xA5, 0xBEEF7ABC, 0x03010005, 0, 8, 0x30, 0, 0x20, 0, 0, 0}},
      {"every analog channel, a full second group at the register clock",
       0x1100,
       200000000,
       25000000,
       0xFF00FFFF,
       Words({{0, 0x12345678}, {4, 0xF}, {8, 0xFF}, {12, 0x1FFF}, {16, 0x1}}, 24),
       {0x50090404, 0x78, 0x0001FFFF, 0xFF00FFFF, 0x80000000, 0x80000000, 0xF0, 0, 0x76543210, 0xFEDCBA98, 0,
        0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimRig rig(4, 403);
    ASSERT_TRUE(rig.ctrl.InitLAMode());
    rig.ctrl.SetWorkMode(row.workMode);
    rig.encoder().SetSampleRate(row.rate0);
    rig.encoder().SetDSOSampleRate(row.rate1);
    rig.encoder().SetChMask(row.channels);
    rig.encoder().SetThreshold(0, 1200);
    rig.encoder().SetThreshold(1, 3300);
    ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(row.image.data(), int32_t(row.image.size())));
    const auto file = rig.sim().registers();
    for (size_t i = 0; i < row.registers.size(); ++i)
      EXPECT_EQ(file[i], row.registers[i]) << "register " << i;
    const uint32_t code0 = uint32_t(rig.encoder().GetThreshold(0)),
                   code1 = uint32_t(rig.encoder().GetThreshold(1));
    EXPECT_NE(code0, code1);
    EXPECT_EQ(file[12], (code0 & 0x3FFF) | (code1 & 0x3FFF) << 16) << "both threshold codes";
    EXPECT_EQ(rig.lines("MSO engine control 1"), 1);
    EXPECT_EQ(rig.lines("MSO load request 128 with 0 bytes unread"), 1) << "the request before the image";
  }
}

// Family 9: the image rewrites the settings record, which reaches the
// device with the next settings image (here the stream start).
TEST(cMsoCtrlSim, Family9TriggerImageTravelsWithTheNextSettingsImage) {
  struct Field {
    size_t at;
    int width;  // 2, 4 or 8 bytes; 1: only the low nibble
    uint64_t value;
  };
  struct Row {
    const char* name;
    uint32_t rate0, rate1, channels;
    std::vector<uint8_t> image;
    std::vector<Field> fields;
  };
  std::vector<uint8_t> edge = Words({{0, 0},
                                     {4, 1},
                                     {8, 5},
                                     {12, 0x1234},
                                     {24, 0x3F},
                                     {28, 0xCAFEF00D},
                                     {32, 1},
                                     {36, 0x00030201},
                                     {40, 0x0D0C0B0A},
                                     {44, 0x00010203},
                                     {48, 0x01000100},
                                     {52, 0x1111},
                                     {56, 0x2222},
                                     {60, 0x3333},
                                     {64, 0x4444},
                                     {68, 0x11},
                                     {72, 0x22},
                                     {76, 0x33},
                                     {80, 0x44}},
                                    84);
  const std::vector<Row> rows = {
      {"edge trigger, 1 GS/s, one analog channel and two of group 0",
       1000000000,
       100000000,
       0x00030001,
       edge,
       {{0, 4, 0x341F3410},
        {4, 4, 1},
        {8, 2, 0x407A},
        {10, 2, 0x804B},
        {12, 2, 0xC03C},
        {14, 2, 0x000D},
        {16, 8, 0x44332211},
        {28, 4, 0xCAFEF00D},
        {32, 4, 0x20000005},
        {48, 2, 0x1234},
        {56, 2, 0x1111},
        {58, 2, 0x2222},
        {60, 2, 0x3333},
        {62, 2, 0x4444},
        {64, 8, 2},
        {72, 4, 0x00FFFFFF},
        {116, 1, 3},
        {132, 4, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimRig rig(9, 530);
    rig.encoder().SetSampleRate(row.rate0);
    rig.encoder().SetDSOSampleRate(row.rate1);
    rig.encoder().SetChMask(row.channels);
    ASSERT_TRUE(rig.ctrl.ApplyTriggerImage(row.image.data(), int32_t(row.image.size())));
    EXPECT_EQ(rig.lines("MSO settings image"), 0) << "nothing sent yet";
    ASSERT_TRUE(rig.ctrl.StartStream());
    const std::vector<uint8_t> record = rig.sim().settingsRecord();
    ASSERT_EQ(record.size(), zqparams::MsoSettingsRecord::kSize);
    for (const Field& f : row.fields) {
      const uint64_t got = f.width == 8 ? uint64_t(U32(record, f.at)) | uint64_t(U32(record, f.at + 4)) << 32
                           : f.width == 4 ? U32(record, f.at)
                           : f.width == 2 ? U16(record, f.at)
                                          : record[f.at] & 0xFu;
      EXPECT_EQ(got, f.value) << "settings byte " << f.at;
    }
    EXPECT_EQ(rig.lines("MSO engine control 4"), 1);
  }
}

// Family 9 waits for its engine: status word 0 bit 14 after engine control
// 1; one more engine control 1 at three seconds, failure at six.
TEST(cMsoCtrlSim, Family9LaModeWaitsForTheEngine) {
  struct Row {
    int engine;
    bool ok;
    int applies;
    uint64_t minMs, maxMs;
  };
  for (const Row& row : {Row{SimMsoBulk::kEngineAtOnce, true, 1, 1000, 1100},
                         Row{SimMsoBulk::kEngineLate, true, 2, 3000, 3100},
                         Row{SimMsoBulk::kEngineNever, false, 2, 6000, 6100}}) {
    SCOPED_TRACE(row.engine);
    SimRig rig(9, 530, row.engine);
    const uint64_t start = rig.clock.now;
    EXPECT_EQ(rig.ctrl.InitLAMode(), row.ok);
    const uint64_t took = rig.clock.now - start;
    EXPECT_GE(took, row.minMs);
    EXPECT_LE(took, row.maxMs);
    EXPECT_EQ(rig.lines("MSO engine control 1"), row.applies);
    EXPECT_EQ(rig.lines("MSO engine control 32"), row.ok ? 1 : 0);
    EXPECT_EQ(rig.lines("MSO settings image"), 1);
  }
}

// A stop drains the pieces still on their way up to the one that carries
// the stop marker, then ends the stop with nothing left behind.
TEST(cMsoCtrlSim, StopStreamDrainsUpToTheStopMarker) {
  SimRig rig(4, 403);
  ASSERT_TRUE(rig.ctrl.StartStream());
  EXPECT_EQ(rig.sim().registers()[0] & 0x80u, 0x80u) << "stream enabled";
  const MsoStream stream(Options(403).msoStream);
  std::vector<uint8_t> piece(MsoStream::kBlockBytes);
  for (uint32_t i = 0; i < 2; ++i) {
    ASSERT_EQ(rig.ctrl.ReadRaw(piece.data(), int32_t(piece.size())), int32_t(piece.size()));
    EXPECT_TRUE(piece == stream.block(i)) << "block " << i;
  }
  ASSERT_TRUE(rig.ctrl.StopStream());
  EXPECT_EQ(rig.lines("MSO load request 136: stop"), 1);
  EXPECT_EQ(rig.lines("MSO load request 128 with 0 bytes unread"), 1) << "drained up to the marker";
  EXPECT_EQ(rig.sim().registers()[0] & 0x80u, 0u) << "stream disabled";
  EXPECT_FALSE(rig.sim().streaming());
}
