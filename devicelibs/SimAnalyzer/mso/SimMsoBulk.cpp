#include "mso/SimMsoBulk.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "SimBlockLog.h"
#include "SimDevice.h"
#include "SimInstrumentBulk.h"
#include "zqplatform/ByteOrder.h"

namespace simanalyzer {
namespace {

using zqplatform::get16;
using zqplatform::get32;
using zqplatform::put32;

constexpr uint32_t kRegisterWriteHead = 0x57421206;
constexpr uint32_t kRegisterIndexBase = 0x10000;
constexpr uint32_t kSettingsImageTag = 0x01300000;
constexpr uint32_t kReadRequestHead = 0x57423275;
constexpr uint32_t kEngineControlHead = 0x29993275;
constexpr uint32_t kCommandBlockMagic = 0x17629496;
constexpr size_t kMessage = 32;
constexpr uint32_t kMaxStatusWords = 64;
constexpr uint32_t kFamily9Selector = 0x10001;
constexpr uint8_t kLoadStop = 136;
constexpr uint8_t kLoadEndStop = 128;
constexpr uint16_t kRequestFlag = 0x02;
constexpr uint16_t kDrainFlag = 0x80;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

SimMsoBulk::SimMsoBulk(int family, const MsoStreamSettings& stream, int engine)
    : family_(family), stream_(stream), engine_(engine), settings_(kSettingsSize, 0) {}

std::vector<uint8_t> SimMsoBulk::statusWords(uint32_t count, bool engineReady) {
  std::vector<uint8_t> bytes(size_t(count) * 4, 0);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w = 0x5A000000u | i;
    if (i == 0) w = 0x26860000u | (engineReady ? 1u << 14 : 0) | 0x0123u;
    if (i == 2) w = 0x4000A5F0u;  // channel activity: 16-31 toggling, 0-15 high
    if (i == 5) w = 0x40u;        // idle
    put32(&bytes[4 * i], w);
  }
  return bytes;
}

std::vector<uint8_t> SimMsoBulk::calibrationHalf(int half) {
  std::vector<uint8_t> bytes(size_t(kCalibrationWords) * 4);
  for (uint32_t i = 0; i < kCalibrationWords; ++i)
    put32(&bytes[4 * i], 0xCA000000u | static_cast<uint32_t>(half & 1) << 20 | i);
  return bytes;
}

bool SimMsoBulk::engineReady() const {
  return engine_ == kEngineAtOnce ? applies_ >= 1 : engine_ == kEngineLate ? applies_ >= 2 : false;
}

void SimMsoBulk::onBulkOut(SimDevice& device, const uint8_t* data, size_t size) {
  const int index = device.options().index;
  SimBlockLog::appendRecord(index, ".blocks", data, size);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++transfers_;
  }
  if (size == kSettingsSize + 8 && get32(data) == kRegisterWriteHead &&
      get32(data + 4) == kSettingsImageTag) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      settings_.assign(data + 8, data + size);
    }
    SimBlockLog::replace(index, ".settings", data + 8, kSettingsSize);
    device.logLine("MSO settings image");
    return;
  }
  if (size >= 24 && get32(data + 16) == kCommandBlockMagic) {
    const int type = data[20];
    if (type == 3)
      handleControlWord(device, get16(data + 21));
    else if (type == 5) {
      std::lock_guard<std::mutex> lock(mutex_);
      streaming_ = false;
      device.clearIn();
    }
    return;
  }
  if (size == kMessage) handleMessage(device, data, size);
}

void SimMsoBulk::handleMessage(SimDevice& device, const uint8_t* data, size_t size) {
  (void)size;
  const int index = device.options().index;
  if (get32(data + 20) == kReadRequestHead) {
    handleReadRequest(device, get32(data + 24), get32(data + 28));
    return;
  }
  if (get32(data) == kEngineControlHead) {
    handleEngine(device, get32(data + 4));
    return;
  }
  if (get32(data) != kRegisterWriteHead) return;
  const uint32_t at = get32(data + 4) - kRegisterIndexBase;
  if (at >= kRegisters) {
    device.logLine("MSO register write to " + hex(get32(data + 4)) + " ignored");
    return;
  }
  std::array<uint32_t, kRegisters> file;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    registers_[at] = get32(data + 8);
    file = registers_;
  }
  uint8_t image[kRegisters * 4];
  for (int i = 0; i < kRegisters; ++i) put32(image + 4 * i, file[size_t(i)]);
  SimBlockLog::replace(index, ".registers", image, sizeof image);
  device.logLine("MSO register " + std::to_string(at) + " = " + hex(file[at]));
}

void SimMsoBulk::handleReadRequest(SimDevice& device, uint32_t selector, uint32_t count) {
  const uint32_t source = selector >> 16;
  device.logLine("MSO read request " + hex(selector) + " of " + std::to_string(count) + " words");
  std::lock_guard<std::mutex> lock(mutex_);
  if (source == 0) {
    const std::vector<uint8_t> status = statusWords(std::min(count, kMaxStatusWords), engineReady());
    device.queueIn(status.data(), status.size());
  } else if (source == 3 && device.runningFirmware() == kCalibrationFirmware) {
    std::vector<uint8_t> half = calibrationHalf(calibrationReads_++ % 2);
    half.resize(std::min<size_t>(half.size(), size_t(count) * 4));
    device.queueIn(half.data(), half.size());
  } else if ((source == 3 && family_ == 4) || selector == kFamily9Selector) {
    startStream(device);
  }
}

void SimMsoBulk::handleEngine(SimDevice& device, uint32_t code) {
  device.logLine("MSO engine control " + std::to_string(code));
  std::lock_guard<std::mutex> lock(mutex_);
  if (code == 1) ++applies_;
  if (code == 4) startStream(device);
  if (code == 8) {
    streaming_ = false;
    device.clearIn();
  }
}

void SimMsoBulk::handleControlWord(SimDevice& device, uint16_t flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (flags & kRequestFlag) {
    // Fresh: what has been sent so far, behind what already waits.
    const std::vector<uint8_t> info = SimInstrumentBulk::infoBlock(ended_, sent_);
    device.queueIn(info.data(), info.size());
  } else if (!(flags & kDrainFlag)) {
    startStream(device);
  }
}

void SimMsoBulk::startStream(SimDevice& device) {
  if (streaming_) return;
  streaming_ = true;
  ended_ = false;
  next_ = 0;
  sent_ = 0;
  device.logLine("MSO stream started");
}

std::vector<uint8_t> SimMsoBulk::nextBlock(SimDevice& device, bool stopped) {
  std::vector<uint8_t> bytes = stopped ? stream_.stopBlock(next_) : stream_.block(next_);
  ++next_;
  sent_ += bytes.size();
  if (stopped || (stream_.settings().blocks != 0 && next_ >= stream_.settings().blocks)) {
    streaming_ = false;
    ended_ = true;
  }
  SimBlockLog::append(device.options().index, ".stream", bytes.data(), bytes.size());
  return bytes;
}

void SimMsoBulk::onBulkInIdle(SimDevice& device) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!streaming_ || device.queuedInBytes() != 0) return;
  const std::vector<uint8_t> bytes = nextBlock(device, false);
  device.queueIn(bytes.data(), bytes.size());
}

void SimMsoBulk::onLoadRequest(SimDevice& device, uint8_t code) {
  if (code == kLoadStop) {
    device.logLine("MSO load request 136: stop");
    std::lock_guard<std::mutex> lock(mutex_);
    if (!streaming_) {
      const std::vector<uint8_t> piece = MsoStream::drainPiece();
      device.queueIn(piece.data(), piece.size());
      return;
    }
    // The block in flight, then the one that carries the stop marker.
    const uint32_t blocks = stream_.settings().blocks;
    if (blocks == 0 || next_ + 2 < blocks) {
      const std::vector<uint8_t> inFlight = nextBlock(device, false);
      device.queueIn(inFlight.data(), inFlight.size());
    }
    const std::vector<uint8_t> last = nextBlock(device, true);
    device.queueIn(last.data(), last.size());
  } else if (code == kLoadEndStop) {
    device.logLine("MSO load request 128 with " + std::to_string(device.queuedInBytes()) + " bytes unread");
    std::lock_guard<std::mutex> lock(mutex_);
    streaming_ = false;
    device.clearIn();
  } else {
    device.logLine("MSO load request " + std::to_string(code));
  }
}

std::array<uint32_t, SimMsoBulk::kRegisters> SimMsoBulk::registers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return registers_;
}

std::vector<uint8_t> SimMsoBulk::settingsRecord() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

int SimMsoBulk::transfers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return transfers_;
}

bool SimMsoBulk::streaming() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return streaming_;
}

}  // namespace simanalyzer
