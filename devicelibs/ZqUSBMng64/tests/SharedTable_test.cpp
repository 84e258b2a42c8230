#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SimBusFixture.h"
#include "zqplatform/Process.h"
#include "zqplatform/ProcessLiveness.h"

namespace {

class SharedTable : public SimBusFixture {
 protected:
  void SetUp() override {
    ::setenv("ZQ_SIMULATED_ANALYZERS", "2", 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    bus_ = nullptr;
    zqusb::installUsbTransport(nullptr);  // both processes build their bus from the environment
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::unsetenv("ZQ_SIMULATED_ANALYZERS");
    SimBusFixture::TearDown();
  }

  // Starts the holder program on `path` and waits until it holds the device.
  bool startHolder(const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return false;
    const std::string program = zqplatform::executableDirectory() + "/UsbDeviceHolder";
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* from = ::fdopen(out[0], "r");
    char line[64] = {};
    const bool ready = std::fgets(line, sizeof(line), from) && std::strncmp(line, "holding", 7) == 0;
    std::fclose(from);
    return ready;
  }

  struct Slot {
    int64_t owner;
    int32_t state;
    std::string path;
  };
  static std::vector<Slot> slots() {
    std::vector<uint8_t> image(20368);
    GetDeviceInfo(image.data());
    std::vector<Slot> result;
    const int count = zqusb::readI32(&image[9868]);
    for (int i = 0; i < count; ++i) {
      const uint8_t* slot = &image[9872 + 328 * i];
      if (zqusb::readI64(slot) != 0)
        result.push_back(
            {zqusb::readI64(slot), zqusb::readI32(slot + 12), reinterpret_cast<const char*>(slot + 24 + 48)});
    }
    return result;
  }
  static bool processListed(const std::vector<uint8_t>& image, int64_t pid) {
    for (int i = 0; i < 16; ++i)
      if (zqusb::readI64(&image[8 + 8 * i]) == pid) return true;
    return false;
  }

  pid_t child_ = -1;
};

TEST_F(SharedTable, KilledHolderIsFreedByTheNextScanOfAnotherProcess) {
  ASSERT_TRUE(startHolder("sim:1"));
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 2);
  std::vector<uint8_t> image(20368);
  GetDeviceInfo(image.data());
  EXPECT_EQ(zqusb::readI32(&image[0]), 2) << "two processes share the table";
  EXPECT_TRUE(processListed(image, child_));
  std::vector<Slot> held = slots();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].owner, child_);
  EXPECT_EQ(held[0].state, 0);
  EXPECT_EQ(held[0].path, "sim:1");

  // The held path is taken from the holder's published record, not opened here.
  const int busy = indexOfPath("sim:1");
  ASSERT_GE(busy, 0);
  EXPECT_EQ(zqusb::UsbManager::instance()->entry(busy)->record.identity(), "SIM222-1");

  ::kill(child_, SIGKILL);
  ::waitpid(child_, nullptr, 0);
  const pid_t dead = child_;
  child_ = -1;
  GetDeviceCnt();
  GetDeviceInfo(image.data());
  EXPECT_TRUE(slots().empty()) << "the dead holder's slot was freed";
  EXPECT_FALSE(processListed(image, dead));
  EXPECT_EQ(zqusb::readI32(&image[0]), 1);
  ASSERT_TRUE(ConnectDev(busy, true));
  held = slots();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].owner, static_cast<int64_t>(::getpid()));
}

TEST_F(SharedTable, KilledHolderWhileTheLockIsHeldDoesNotBlockOthers) {
  // A process that dies holding the table's lock leaves it to the next waiter.
  const pid_t holder = ::fork();
  if (holder == 0) {
    zqusb::SharedMemorySegment segment(zqusb::UsbManager::kSharedKey);
    segment.lock();
    for (;;) ::pause();
  }
  ::usleep(100000);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(InitUSBMng());
  EXPECT_EQ(GetDeviceCnt(), 2);
}

TEST_F(SharedTable, SlotOfAReusedProcessIdIsFreed) {
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 2);
  {
    // A slot left by an earlier process that had our process id: its start
    // tag differs from ours.
    zqusb::SharedMemorySegment segment(zqusb::UsbManager::kSharedKey);
    ASSERT_TRUE(segment.attach(false));
    ASSERT_TRUE(segment.lock());
    zqusb::SharedDeviceBlock block(segment.data());
    zqusb::SharedDeviceRecord record;
    record.setPath("sim:0");
    record.setIdentity("SIM222-0");
    record.setModelCode(222);
    block.writeSlot(5, ::getpid(), zqplatform::processStartTag(::getpid()) + 1, 0, record);
    // The same with the right tag is this process's own slot and stays.
    record.setPath("sim:1");
    record.setIdentity("SIM222-1");
    block.writeSlot(7, ::getpid(), zqplatform::processStartTag(::getpid()), 0, record);
    block.setHighWater(8);
    segment.unlock();
  }
  GetDeviceCnt();
  const std::vector<Slot> left = slots();
  ASSERT_EQ(left.size(), 1u) << "the scan freed the reused id's slot";
  EXPECT_EQ(left[0].path, "sim:1");
  EXPECT_TRUE(ConnectDev(indexOfPath("sim:0"), true)) << "the device is free again";
}

TEST_F(SharedTable, DamagedTableIsReadWithoutHarm) {
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 2);
  uint32_t seed = 12345;
  for (int round = 0; round < 20; ++round) {
    {
      // Another program scribbles over the table.
      zqusb::SharedMemorySegment segment(zqusb::UsbManager::kSharedKey);
      ASSERT_TRUE(segment.attach(false));
      ASSERT_TRUE(segment.lock());
      for (size_t i = 0; i < segment.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 24) < 64) segment.data()[i] = static_cast<uint8_t>(seed >> 16);
      }
      zqusb::writeI32(segment.data() + 136, round % 2 ? 1000 : -7);          // device count
      zqusb::writeI32(segment.data() + 10124, round % 2 ? -3 : 0x7FFFFFFF);  // slot high-water
      segment.unlock();
    }
    std::vector<uint8_t> image(20368);
    EXPECT_GE(GetDeviceInfo(image.data()), 0);
    EXPECT_GE(GetDeviceCnt(), 2);
    EXPECT_GE(GetDeviceInfo(nullptr), 0);
  }
  EXPECT_TRUE(ConnectDev(indexOfPath("sim:0"), true));
}

TEST_F(SharedTable, OlderTableLayoutIsMigrated) {
  zqusb::SharedMemorySegment old(zqusb::UsbManager::kSharedKeyV1);
  ASSERT_TRUE(old.create(20368));
  zqusb::SharedDeviceBlock v1(old.data(), zqusb::kLayoutV1);
  v1.setProcessCount(1);
  v1.setProcessId(3, 4242);
  v1.setDeviceCount(1);
  zqusb::SharedDeviceRecord record;
  record.setPresent(1);
  record.setModelCode(222);
  record.setIdentity("OLD-UNIT");
  record.setPath("sim:7");
  std::memcpy(v1.record(0), record.bytes, 304);
  v1.writeSlot(0, 4242, 99, 0, record);
  v1.setHighWater(1);

  ASSERT_TRUE(InitUSBMng());
  zqusb::SharedMemorySegment segment(zqusb::UsbManager::kSharedKey);
  ASSERT_TRUE(segment.attach(true));
  const zqusb::SharedDeviceBlock v2(segment.data());
  EXPECT_EQ(v2.processId(3), 4242);
  zqusb::SharedDeviceRecord migrated;
  std::memcpy(migrated.bytes, v2.record(0), 312);
  EXPECT_EQ(migrated.identity(), "OLD-UNIT");
  EXPECT_EQ(migrated.path(), "sim:7");
  EXPECT_EQ(migrated.memoryKind(), -1);
  EXPECT_EQ(v2.slotOwner(0), 4242);
  EXPECT_EQ(v2.slotTag(0), 99);
  EXPECT_EQ(v2.slotRecordCopy(0).identity(), "OLD-UNIT");
  EXPECT_EQ(v2.slotRecordCopy(0).memoryKind(), -1);
}

}  // namespace
