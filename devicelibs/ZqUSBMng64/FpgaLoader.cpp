#include "FpgaLoader.h"

#include <cstring>

#include "DeviceMemory.h"
#include "SpiFlash.h"
#include "VendorRequest.h"
#include "zqplatform/Sleep.h"

namespace zqusb {
namespace {

constexpr uint8_t kTestResult = 0xB1, kTestAnnounce = 0xB2, kTestStatus = 0xB5, kConfigStart = 0xB6,
                  kConfigFinish = 0xB9, kStatus = 0xBB;

uint8_t reverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

void append32(std::vector<uint8_t>& out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

bool statusRequest(CCyFX3Device& device, uint8_t request, uint8_t* buffer) {
  return VendorRequest::status(request, buffer).send(device);
}

}  // namespace

std::vector<uint8_t> FpgaLoader::convert(const uint8_t* image, int32_t length, int speedClass) {
  std::vector<uint8_t> out;
  if (!image || length < 2) length = 0;
  const int group = speedClass == 3 ? 255 : 127;
  const int32_t pairs = length / 2;
  out.reserve(static_cast<size_t>(pairs) * 4 + static_cast<size_t>(pairs / group) * 4 + 1024);
  for (int32_t i = 0; i < pairs; ++i) {
    const uint32_t word =
        static_cast<uint32_t>(reverseBits(image[2 * i])) << 8 | reverseBits(image[2 * i + 1]);
    append32(out, word);
    if ((i + 1) % group == 0) append32(out, word | 0x10000u);
  }
  const size_t padded = (out.size() + 1023) / 1024 * 1024;
  out.resize(padded == 0 ? 1024 : padded, 0x01);
  return out;
}

bool FpgaLoader::load(DeviceConnection& connection, const uint8_t* image, int32_t length, int speedClass,
                      bool testMode) {
  CCyFX3Device& device = connection.device();
  uint8_t status[16] = {};
  if (testMode) {
    statusRequest(device, kTestStatus, status);
    zqplatform::sleepMs(50);
    std::vector<uint8_t> data;
    if (status[2] == 2 && speedClass == 2) data.assign(512, 0);
    data.insert(data.end(), image, image + length);
    uint8_t announce[16] = {};
    const uint32_t total = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) announce[i] = static_cast<uint8_t>(total >> (8 * i));
    std::memcpy(announce + 4, status + 4, 12);
    VendorRequest{announce, kTestAnnounce, 0, 1, 16, false}.send(device);
    zqplatform::sleepMs(50);
    data.resize((data.size() + 511) / 512 * 512, 0);
    const bool written = connection.Write(data.data(), static_cast<int32_t>(data.size()));
    zqplatform::sleepMs(200);
    uint8_t result[16] = {};
    const bool answered = statusRequest(device, kTestResult, result);
    zqplatform::sleepMs(50);
    return written && answered && result[0] != 0;
  }

  // The results of the start requests do not matter: the status polls below
  // tell whether the configuration took.
  statusRequest(device, kConfigStart, status);
  zqplatform::sleepMs(150);
  uint8_t probe[16] = {0x4E, 0x4F};
  statusRequest(device, kStatus, probe);
  zqplatform::sleepMs(150);
  const std::vector<uint8_t> converted = convert(image, length, speedClass);
  const bool written = connection.Write(converted.data(), static_cast<int32_t>(converted.size()));
  zqplatform::sleepMs(150);
  bool done = false;
  if (written) {
    for (int poll = 0; poll < 3 && !done; ++poll) {
      uint8_t answer[16] = {0};
      done = statusRequest(device, kStatus, answer) && answer[0] != 0;
      zqplatform::sleepMs(5);
    }
    uint8_t finish[16] = {};
    statusRequest(device, kConfigFinish, finish);
    zqplatform::sleepMs(50);
  }
  uint8_t last[16] = {};
  statusRequest(device, kStatus, last);
  zqplatform::sleepMs(50);
  return done;
}

bool FpgaLoader::startHandshake(CCyFX3Device& device) {
  std::lock_guard<std::recursive_mutex> lock(device.transferLock());
  uint8_t status[16] = {};
  if (statusRequest(device, kStatus, status) && status[2] == 2) return true;
  uint8_t start[16] = {};
  statusRequest(device, kConfigStart, start);
  zqplatform::sleepMs(150);
  uint8_t probe[16] = {0x4E, 0x4F};
  statusRequest(device, kStatus, probe);
  if (probe[0] == 0x4E) return false;
  zqplatform::sleepMs(250);
  uint8_t finish[16] = {0};
  statusRequest(device, kConfigFinish, finish);
  zqplatform::sleepMs(150);
  uint8_t last[16] = {};
  statusRequest(device, kStatus, last);
  return true;
}

bool FpgaLoader::masterEnd(CCyFX3Device& device, bool reportOnly, bool* otherCase) {
  std::lock_guard<std::recursive_mutex> lock(device.transferLock());
  if (otherCase) *otherCase = false;
  if (device.deviceState != -1) return device.deviceState == 1;
  uint8_t head[8] = {};
  const bool read = DeviceMemory::access(device, head, 8, false, 0);
  if (read && std::memcmp(head, "EEP NG", 6) == 0 && SpiFlash(device).identify()) {
    if (DeviceMemory::setParameter(device, DeviceMemory::kParameterDeviceState, 1)) device.deviceState = 1;
    if (!reportOnly) startHandshake(device);
    return device.deviceState == 1;
  }
  device.deviceState = 0;
  if (reportOnly) {
    if (otherCase) *otherCase = true;
  } else {
    startHandshake(device);
  }
  return false;
}

}  // namespace zqusb
