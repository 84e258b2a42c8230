#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LibusbTransport.h"
#include "SharedHandleRegistry.h"
#include "SimBootImage.h"
#include "SimBusFixture.h"
#include "SimIdentity.h"
#include "StartupImageTable.h"
#include "StartupLoader.h"
#include "zqplatform/UsbStatus.h"

namespace {

std::vector<std::string> logLines, debugLines;
void collectLog(unsigned level, const char* text, unsigned site) {
  if (level == 7) {
    debugLines.push_back(text);
    return;
  }
  EXPECT_EQ(level, 6u);
  logLines.push_back(std::to_string(site) + ": " + text);
}

class Enumeration : public SimBusFixture {};

TEST_F(Enumeration, ScanFindsEverySimulatedAnalyzerWithItsIdentity) {
  std::vector<simanalyzer::SimDeviceOptions> devices(4);
  devices[0].memoryKind = 0;
  devices[1].memoryKind = 1;
  devices[2].memoryKind = 2;
  devices[3].memoryKind = 3;
  devices[3].modelCode = 313;
  bus(devices);
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 4);

  std::vector<uint8_t> image(20368);
  ASSERT_EQ(GetDeviceInfo(image.data()), 4);
  EXPECT_EQ(zqusb::readI32(&image[136]), 4);
  EXPECT_EQ(zqusb::readI32(&image[0]), 1) << "this process is registered";
  for (int i = 0; i < 4; ++i) {
    const uint8_t* record = &image[140 + 304 * i];
    const std::string path(reinterpret_cast<const char*>(record + 48));
    const int sim = path.back() - '0';
    EXPECT_EQ(zqusb::readI32(record), 1) << path;
    EXPECT_EQ(zqusb::readI32(record + 12), devices[sim].modelCode) << path;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 16)),
              "SIM" + std::to_string(devices[sim].modelCode) + "-" + std::to_string(sim));
    EXPECT_EQ(zqusb::readI32(record + 8), 3) << "super speed";
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ConnectDev(i, true));
    EXPECT_TRUE(IsConnect(i));
    const auto entry = zqusb::UsbManager::instance()->entry(i);
    const int sim = entry->record.path().back() - '0';
    EXPECT_EQ(entry->record.memoryKind(), devices[sim].memoryKind) << entry->record.path();
    EXPECT_EQ(GetTestCode(i, 24, nullptr), devices[sim].modelCode);
    char serial[32];
    EXPECT_EQ(GetTestCode(i, 25, serial), 1);
    EXPECT_EQ(std::string(serial), entry->record.identity());
  }
}

TEST_F(Enumeration, BootLoaderTakesItsStartupImageAndReturnsAsTheInstrument) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[0].startsAsBootLoader = true;
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_TRUE(sim.device(0).isBootLoader());
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 2);
  EXPECT_FALSE(sim.device(0).isBootLoader());
  const auto log = sim.device(0).log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "start-up firmware started, re-enumerating as the instrument");
  const int index = indexOfPath("sim:0");
  ASSERT_GE(index, 0);
  EXPECT_EQ(zqusb::UsbManager::instance()->entry(index)->record.identity(), "SIM222-0");
  EXPECT_EQ(zqusb::UsbManager::instance()->entry(index)->record.productId(), 0x0180);
}

// The controller reboots into its firmware before it answers the start
// request: the download is still a success, and no port is reset.
TEST_F(Enumeration, UnansweredStartRequestStillStartsTheFirmware) {
  std::vector<simanalyzer::SimDeviceOptions> devices(1);
  devices[0].startsAsBootLoader = true;
  devices[0].startRequestUnanswered = true;
  simanalyzer::SimTransport& sim = bus(devices);
  zqusb::CCyFX3Device device;
  ASSERT_TRUE(device.OpenPath("sim:0"));
  const std::vector<uint8_t> good =
      zqusb::StartupImageTable::find(zqusb::StartupImageTable::nameFor(true, 1));
  EXPECT_EQ(zqusb::StartupLoader::download(device, good.data(), good.size()), zqusb::StartupLoader::kOk);
  EXPECT_FALSE(sim.device(0).isBootLoader());
}

TEST_F(Enumeration, StartupDownloadRefusesBadImages) {
  std::vector<simanalyzer::SimDeviceOptions> devices(1);
  devices[0].startsAsBootLoader = true;
  simanalyzer::SimTransport& sim = bus(devices);
  zqusb::CCyFX3Device device;
  ASSERT_TRUE(device.OpenPath("sim:0"));
  const std::vector<uint8_t> good =
      zqusb::StartupImageTable::find(zqusb::StartupImageTable::nameFor(true, 1));
  ASSERT_GT(good.size(), 4096u);

  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    int result;
    bool startsFirmware;
  };
  std::vector<uint8_t> notCy = good;
  notCy[0] = 'X';
  std::vector<uint8_t> corrupt = good;
  corrupt[100] ^= 0x40;  // inside the body: the boot loader's checksum must catch it
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 3000);
  std::vector<uint8_t> otherKind = zqusb::StartupImageTable::find(zqusb::StartupImageTable::nameFor(true, 6));
  const Case cases[] = {
      {"not a boot image", notCy, zqusb::StartupLoader::kNotAnImage, false},
      {"truncated", truncated, zqusb::StartupLoader::kTruncated, false},
      {"corrupt body", corrupt, zqusb::StartupLoader::kOk, false},
      {"image of another kind", otherKind, zqusb::StartupLoader::kOk, false},
      {"good", good, zqusb::StartupLoader::kOk, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zqusb::StartupLoader::download(device, c.image.data(), c.image.size()), c.result) << c.what;
    EXPECT_EQ(!sim.device(0).isBootLoader(), c.startsFirmware) << c.what;
  }
}

TEST_F(Enumeration, DevicesDroppedFromTheTableAreClosedAndTheirSlotsGivenBack) {
  std::vector<simanalyzer::SimDeviceOptions> devices(3);
  devices[2].modelCode = 313;
  bus(devices);
  ASSERT_EQ(startAndConnectAll(), 3);
  EXPECT_EQ(zqusb::SharedHandleRegistry::instance().openCount("sim:1"), 1u);
  // Serving only family 3 leaves the two model-222 analyzers out of the table.
  ASSERT_TRUE(RegProductID(3));
  EXPECT_EQ(GetDeviceCnt(), 1);
  EXPECT_EQ(indexOfPath("sim:2"), 0);
  EXPECT_TRUE(IsConnect(0));
  for (const char* dropped : {"sim:0", "sim:1"})
    EXPECT_EQ(zqusb::SharedHandleRegistry::instance().openCount(dropped), 0u) << dropped << " was closed";
  zqusb::SharedMemorySegment segment(zqusb::UsbManager::kSharedKey);
  ASSERT_TRUE(segment.attach(true));
  const zqusb::SharedDeviceBlock block(segment.data());
  std::vector<std::string> held;
  for (int i = 0; i < zqusb::SharedDeviceBlock::kMaxSlots; ++i)
    if (block.slotOwner(i) != 0) held.push_back(block.slotRecordCopy(i).path());
  EXPECT_EQ(held, std::vector<std::string>{"sim:2"}) << "the dropped devices' slots were given back";
}

TEST_F(Enumeration, UnpluggedAnalyzerStaysListedButNoLongerAnswers) {
  simanalyzer::SimTransport& sim = bus(2);
  ASSERT_EQ(startAndConnectAll(), 2);
  const int index = indexOfPath("sim:1");
  sim.device(1).faults().unplugged = true;
  EXPECT_EQ(GetDeviceCnt(), 2);
  EXPECT_FALSE(IsConnect(index));
  EXPECT_TRUE(IsConnect(1 - index));
  std::vector<uint8_t> image(20368);
  GetDeviceInfo(image.data());
  const uint8_t* record = &image[140 + 304 * index];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 48)), "sim:1");
  EXPECT_EQ(zqusb::readI32(record), 0) << "not present in the last scan";
}

TEST_F(Enumeration, DeviceFactsFollowTheDeviceWhenPathsShift) {
  std::vector<simanalyzer::SimDeviceOptions> devices(3);
  devices[0].memoryKind = 0;
  devices[1].memoryKind = 1;
  devices[2].memoryKind = 3;
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 3);
  // With sim:0 gone every later device moves one position up the bus scan.
  sim.device(0).faults().unplugged = true;
  GetDeviceCnt();
  zqusb::UsbManager* manager = zqusb::UsbManager::instance();
  int state = -1, kind = -1;
  ASSERT_TRUE(manager->scannedInfo("sim:1", nullptr, &state, &kind));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(state, 0);
  ASSERT_TRUE(manager->scannedInfo("sim:2", nullptr, &state, &kind));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(state, 1);
  const int index = indexOfPath("sim:2");
  ASSERT_GE(index, 0);
  ASSERT_TRUE(ConnectDev(index, true));
  uint8_t code[16] = {};
  EXPECT_EQ(GetTestCode(index, 23, code), 1);
  EXPECT_EQ(zqusb::readI32(code), 0x11223344 + 2)
      << "test code of sim:2, not of the device at its old position";
}

// The counts of every scan go to the program's log at debug level, not to
// its standard error.
TEST_F(Enumeration, ScanCountsGoToTheLogNotToStandardError) {
  debugLines.clear();
  SetSystemLogCallback(collectLog);
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[1].startsAsBootLoader = true;
  bus(devices);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  SetSystemLogCallback(nullptr);
  EXPECT_EQ(err.find("Dev cnt"), std::string::npos) << err;
  EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "Phy Dev cnt - 2"), debugLines.end());
  EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "Init Dev cnt - 1"), debugLines.end());
}

TEST_F(Enumeration, ExportsFailCleanlyBeforeStartAndOnBadIndexes) {
  logLines.clear();
  SetSystemLogCallback(collectLog);
  bus(1);
  EXPECT_FALSE(ConnectDev(0, true));
  EXPECT_EQ(GetDeviceCnt(), 0);
  EXPECT_EQ(GetDeviceInfo(nullptr), -1);
  EXPECT_EQ(GetRegProductID(), -1);
  EXPECT_TRUE(SetFPGAMasterEnd(0));
  EXPECT_EQ(SetWaitTimeOut(7, 100), 7);
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 1);
  EXPECT_FALSE(ConnectDev(1, true));
  EXPECT_FALSE(ConnectDev(0, false));
  int32_t length = 10;
  uint8_t buffer[10];
  EXPECT_FALSE(ReadData(0, buffer, &length));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(RegProductID(13));
  EXPECT_TRUE(RegProductID(1));
  EXPECT_EQ(GetRegProductID(), 1);
  const std::vector<std::string> expected = {"107: Failed to connect: USB manager not initialized",
                                             "918: Failed to connect to device 1: not found",
                                             "1002: Nothing to disconnect for device 0: not connected"};
  EXPECT_EQ(logLines, expected);
  SetSystemLogCallback(nullptr);
}

TEST_F(Enumeration, FamilyRegistrationFiltersTheTable) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[1].modelCode = 313;
  bus(devices);
  ASSERT_TRUE(InitUSBMng());
  ASSERT_TRUE(RegProductID(3));
  EXPECT_EQ(GetDeviceCnt(), 1);
  EXPECT_EQ(GetTestCode(0, 24, nullptr), 0) << "not connected yet";
  ASSERT_TRUE(ConnectDev(0, true));
  EXPECT_EQ(GetTestCode(0, 24, nullptr), 313);
  std::vector<uint8_t> image(20368);
  EXPECT_EQ(GetDeviceInfo(image.data()), 1);
  EXPECT_EQ(zqusb::readI32(&image[140 + 12]), 313);
}

// No analyzer is attached to the machines that run these tests: the libusb
// back end must find none of ours and fail cleanly.
TEST_F(Enumeration, LibusbBackEndFindsNoAnalyzerAndFailsCleanly) {
  auto usb = std::make_shared<zqusb::LibusbTransport>();
  std::vector<zqplatform::UsbDeviceDescription> found;
  const int status = usb->enumerate(&found);
  EXPECT_TRUE(status == zqplatform::kUsbOk || status == zqplatform::kUsbNotSupported) << status;
  for (const auto& d : found) {
    EXPECT_NE(d.vendorId, simanalyzer::kInstrumentVendorId);
    EXPECT_EQ(d.path.rfind("usb:", 0), 0u);
  }
  int openStatus = 0;
  EXPECT_EQ(usb->open("usb:250-9.9.9", &openStatus), nullptr);
  EXPECT_LT(openStatus, 0);
  EXPECT_EQ(usb->open("", &openStatus), nullptr);
  EXPECT_EQ(openStatus, zqplatform::kUsbInvalidArgument);

  zqusb::installUsbTransport(usb);
  ASSERT_TRUE(InitUSBMng());
  EXPECT_EQ(GetDeviceCnt(), 0);
  EXPECT_EQ(GetProcessIDCnt(), 0);
  EXPECT_FALSE(ConnectDev(0, true));
  EXPECT_FALSE(WriteCmd(0, 1, 0));
  EXPECT_TRUE(CloseUSBMng());
}

}  // namespace
