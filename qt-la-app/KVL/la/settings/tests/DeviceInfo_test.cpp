#include <gtest/gtest.h>
#include <cstring>
#include <map>

#include "la/settings/DeviceInfo.h"

namespace {

// A device with fixed answers; counts firmware reads.
class FakeDevice : public DeviceInfoAccess {
 public:
  ProbeInfoBlock probes;
  std::string model = "TL4234B";
  int64_t ramMB = 4096;
  int32_t slots = 2;
  std::vector<std::vector<uint8_t>> fwReads;  // one entry per read; empty = failed read
  int reads = 0;
  int stops = 0;

  FakeDevice() { probes.Clear(); }
  void GetInfo(int, int item, void* out, int size) override {
    switch (item) {
      case 3:
        std::memcpy(out, model.c_str(), std::min<size_t>(model.size() + 1, size_t(size)));
        break;
      case 6:
        LeBytes::Put32(static_cast<uint8_t*>(out), uint32_t(slots));
        break;
      case 8:
        LeBytes::Put64(static_cast<uint8_t*>(out), uint64_t(ramMB));
        break;
      case 14:
        std::memcpy(out, probes.bytes, std::min(size, 264));
        break;
      default:
        break;
    }
  }
  int ReadFwInfo(int, uint8_t* block, int length) override {
    if (fwReads.empty()) return 0;
    const std::vector<uint8_t>& r = fwReads[size_t(std::min<int>(reads, int(fwReads.size()) - 1))];
    ++reads;
    if (r.empty()) return 0;
    std::memcpy(block, r.data(), size_t(std::min<int>(length, int(r.size()))));
    return 1;
  }
  void Stop(int) override { ++stops; }
};

std::vector<uint8_t> FwBlock(uint16_t rawTemperature, uint8_t byte88, bool inUpperHalf = false) {
  std::vector<uint8_t> b(1024, 0);
  uint8_t* base = b.data() + (inUpperHalf ? 512 : 0);
  LeBytes::Put32(base, kFwInfoMarker);
  LeBytes::Put16(base + 64, rawTemperature);
  base[88] = byte88;
  return b;
}

}  // namespace

TEST(DeviceInfo, ProbeCodesAndNames) {
  const struct {
    int device;
    int type;
  } codes[] = {{0, -1}, {1, 0}, {2, 0},   {3, 4},   {4, 3},   {5, 1},  {6, 2},
               {7, -1}, {8, 5}, {15, 12}, {21, 18}, {22, -1}, {-3, -1}};
  for (const auto& c : codes) EXPECT_EQ(c.type, ProbeTypeOfDeviceCode(c.device)) << c.device;
  EXPECT_EQ("LA Probe", ProbeTypeName(0).toStdString());
  EXPECT_EQ("eDP Probe", ProbeTypeName(12).toStdString());
  EXPECT_EQ("---", ProbeTypeName(-1).toStdString());
  EXPECT_EQ("---", ProbeTypeName(19).toStdString());
}

TEST(DeviceInfo, ReportLinesAndTemperatures) {
  FakeDevice dev;
  dev.probes.setDeviceCode(0, 1);
  dev.probes.setDeviceCode(1, 5);
  dev.fwReads = {FwBlock(40000, 0x60)};
  const QString text = DeviceInfoText(0, 1, nullptr, dev);
  EXPECT_EQ(QStringLiteral("Device Information\n"
                           "    Model: TL4234B\n"
                           "    Max RAM: 4096MB\n"
                           "    Available Slot Count: 2\n"
                           "    DDR Status: OK\n"
                           "    Clock Source: Ref-Clock\n"
                           "    Internal Temperature: 34%1C\n"
                           "\nProbe Connection\n"
                           "    Slot A: LA Probe (---)\n"
                           "    Slot B: eMMC Probe (---)\n")
                .arg(QChar(0xB0)),
            text);
  EXPECT_EQ(1, dev.stops);

  const struct {
    uint16_t raw;
    const char* shown;
  } temps[] = {{0, "---"}, {20000, "-1.2e+02"}};
  for (const auto& t : temps) {
    const std::vector<uint8_t> fw = FwBlock(t.raw, 0);
    const QString report = DeviceInfoText(0, 1, fw.data(), dev);
    EXPECT_TRUE(report.contains(QStringLiteral("Internal Temperature: ") + QString::fromLatin1(t.shown)))
        << report.toStdString();
    EXPECT_TRUE(report.contains("DDR Status: NG"));
    EXPECT_TRUE(report.contains("Clock Source: Internal"));
  }
}

TEST(DeviceInfo, FirmwareReadRetriesAndUpperHalf) {
  FakeDevice dev;
  dev.slots = 6;
  dev.probes.setDeviceCode(2, 19);
  dev.probes.setName(2, "  Pod X  ");
  dev.probes.setSecondText(2, "SN123");
  dev.fwReads = {{}, {}, FwBlock(40000, 0x20, true)};
  QString text = DeviceInfoText(0, 1, nullptr, dev);
  EXPECT_EQ(3, dev.reads);
  EXPECT_TRUE(text.contains("DDR Status: OK"));
  EXPECT_TRUE(text.contains("    Slot C: Pod X (SN123)\n"));
  EXPECT_TRUE(text.contains("    Slot D: ---\n"));
  EXPECT_FALSE(text.contains("Slot E")) << "at most four slots";

  FakeDevice dead;
  dead.fwReads = {{}};
  text = DeviceInfoText(0, 1, nullptr, dead);
  EXPECT_EQ(10, dead.reads);
  EXPECT_TRUE(text.contains("    DDR Status: Retry\n    Clock Source: Unknown\n"));
  EXPECT_TRUE(text.contains("Internal Temperature: ---"));

  EXPECT_EQ("Demo Mode", DeviceInfoText(kNoDeviceSlot, 1, nullptr, dead).toStdString());
  EXPECT_EQ("Demo Mode", DeviceInfoText(0, 0, nullptr, dead).toStdString());
}

TEST(DeviceInfo, ProbeCheck) {
  struct Case {
    int deviceCode;
    int required;
    int threshold;
    bool ok;
    int code;
  };
  const Case cases[] = {
      {4, 4, 1000, true, 0},   // SD4.0 serves an SD3.0 requirement
      {3, 3, 1000, false, 1},  // SD3.0 detected, SD4.0 required
      {0, 0, 1000, false, 1},  // LA probe required, nothing detected
      {5, 0, 1000, true, 0},   // any probe serves an LA requirement
      {10, 7, 0, false, 1},    // DG probe never passes
      {3, 4, -588, true, 0},  {3, 4, 4890, true, 0},  {3, 4, 4891, false, 3},
      {5, 1, 2588, false, 3}, {9, 6, 99999, true, 0},  // no limits for LVDS
  };
  for (const Case& c : cases) {
    FakeDevice dev;
    dev.probes.setDeviceCode(0, int16_t(c.deviceCode));
    ProbeCheckRecord r(true, 0, 1);
    r.SetPodRequirement(0, c.required, c.threshold);
    EXPECT_EQ(c.ok, CheckProbes(&r, dev)) << c.deviceCode << " " << c.required;
    EXPECT_EQ(c.code, r.resultCode) << c.deviceCode << " " << c.required;
  }
  FakeDevice none;
  ProbeCheckRecord r(true, 0, 1);
  r.SetPodRequirement(0, 0, 0);
  EXPECT_FALSE(CheckProbes(&r, none));
  EXPECT_EQ("Selected Probe type not detected.\n\n    Select: LA Probe\n    Detect: ---\n",
            r.message.toStdString());
  ProbeCheckRecord demo(true, kNoDeviceSlot, 1);
  demo.SetPodRequirement(0, 4, 99999);
  EXPECT_TRUE(CheckProbes(&demo, none)) << "no device: go ahead";

  uint8_t table[48];
  for (int i = 0; i < 48; ++i) table[i] = uint8_t(200 + i);
  r.SetPodTable(table);
  ASSERT_EQ(40u, r.podTable.size());
  EXPECT_EQ(208, r.podTable[0]);
  r.SetPodRequirement(4, 1, 1);
  EXPECT_EQ(-1, r.requiredType[3]);
}
