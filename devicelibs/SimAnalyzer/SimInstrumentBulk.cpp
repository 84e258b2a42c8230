#include "SimInstrumentBulk.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CaptureEngine.h"
#include "CaptureFormatter.h"
#include "SimBlockLog.h"
#include "SimDeskewCapture.h"
#include "SimDevice.h"
#include "SimI2CRecordCapture.h"
#include "SimI3CRecordCapture.h"
#include "SimSMBusRecordCapture.h"
#include "SimStackCabling.h"

namespace simanalyzer {
namespace {

using zqplatform::get32;
using zqplatform::put32;

// A host that loads the device libraries by path sees what the analyzer
// received in "sim<index>.blocks" and compares what it converted with the
// last capture in "sim<index>.capture".
// Where the payload of a host command block starts: after the header of the
// analyzer's family.
size_t commandHeaderLength(int32_t model) {
  if (model >= 600 && model < 700) return 172;  // packet analyzers
  if (model >= 300 && model < 400) return 172;
  if (model >= 400 && model < 600) return 172;
  if (model >= 150 && model < 300) return 340;
  return 108;
}

uint32_t get32be(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void logBlock(int index, const uint8_t* data, size_t size) {
  SimBlockLog::appendRecord(index, ".blocks", data, size);
}

// The protocol-analyzer firmware whose bus-event records the captures carry.
bool IsProtocolFirmware(uint32_t firmware) {
  return SimI2CRecordCapture::IsI2CFamilyFirmware(firmware) || SimI3CRecordCapture::IsI3CFirmware(firmware) ||
         SimSMBusRecordCapture::IsSMBusFamilyFirmware(firmware);
}

void logCapture(int index, const std::vector<uint8_t>& bytes) {
  SimBlockLog::replace(index, ".capture", bytes.data(), bytes.size());
}

}  // namespace

std::vector<uint8_t> SimInstrumentBulk::infoBlock(bool complete, uint64_t dataBytes) {
  std::vector<uint8_t> block(1024, 0);
  for (int i = 0; i < 8; ++i) put32(&block[4 * i], kInfoBlockMagic);
  // Word 10: 64-byte storage units written so far; word 12 bit 0: the
  // capture is finished; word 13: bytes held (ours, for tests).
  put32(&block[40], static_cast<uint32_t>(dataBytes / 64));
  put32(&block[48], complete ? 1 : 0);
  put32(&block[52], static_cast<uint32_t>(dataBytes));
  // Word 14: bit 18 triggered (a finished capture has been triggered, by
  // its trigger or by force), else bit 16 waiting for the trigger; byte 57
  // is the trigger offset in trigger-clock ticks (none here).
  put32(&block[56], complete ? (1u << 18) : (1u << 16));
  // Word 22: bit 5 says the memory status is valid, bit 9 that the loaded
  // FPGA image runs (the host's check after a high-rate download).
  put32(&block[88], (1u << 5) | (1u << 9));
  return block;
}

void SimInstrumentBulk::onBulkOut(SimDevice& device, const uint8_t* data, size_t size) {
  logBlock(device.options().index, data, size);
  ReceivedBlock block;
  block.bytes.assign(data, data + size);
  if (size == 32 && get32(data) == kControlMessageMagic) {
    block.control = true;
    block.controlCode = get32(data + 4);
    block.controlValue = get32(data + 8);
  } else if (size >= 24 && get32(data + 16) == kCommandBlockMagic) {
    block.type = data[20];
  }
  // The stack detection's signature block: byte 48 of the payload is 10 and
  // the signature the analyzer is to send follows at 52, big-endian.
  const size_t h = commandHeaderLength(device.options().modelCode);
  const bool signature = block.type == 1 && size >= h + 60 && data[h + 48] == 10;
  if (signature) {
    const uint32_t value = get32be(data + h + 52);
    SimStackCabling::instance().sendSignature(device.options().index, value);
    std::lock_guard<std::mutex> lock(mutex_);
    stackDetection_ = true;
  } else if (block.type == 1) {
    applySettingsBlock(data, size);
    std::lock_guard<std::mutex> lock(mutex_);
    stackDetection_ = false;
  }
  if (block.type >= 0)
    device.logLine("command block type " + std::to_string(block.type) + " of " + std::to_string(size) +
                   " bytes");
  else if (!block.control && size > 0 && std::all_of(data, data + size, [](uint8_t b) { return b == 0; }))
    device.logLine("zero block of " + std::to_string(size) + " bytes");
  const int type = block.type;
  const bool request = size >= 23 && (data[21] & kRequestFlag) != 0;
  CaptureSettings settings;
  Exchange exchange;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back(std::move(block));
    settings = settings_;
    if (type == kStopType) exchange_ = Exchange::Idle;
    exchange = exchange_;
  }
  // A stop resets the analyzer's output FIFO: what a stopped capture did
  // not deliver is gone, and the next exchange starts clean.
  if (type == kStopType) device.clearIn();
  if (type == kStopType) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.reset();
  }
  if (type != kControlWordType) return;
  if (exchange == Exchange::Live) return;
  // Protocol firmware streams while the bus runs: each control word after
  // a sent capture plays the bus again, its memory never reports finished
  // (full), and the host stops it.
  const bool protocol = IsProtocolFirmware(device.runningFirmware());
  if (exchange == Exchange::Idle && !request && size >= 23 && (data[21] & kLiveFlag) != 0) {
    LiveStreamSettings live;
    live.sampleRateHz = settings.sampleRateHz;
    live.channels = settings.channelMask > 0xFFFF ? 32 : settings.channelMask > 0xFF ? 16 : 8;
    const SimFaults& faults = device.faults();
    live.lateRecords = faults.liveLateRecord;
    live.stalls = faults.liveStall;
    live.fillsUp = faults.liveBufferFull;
    std::lock_guard<std::mutex> lock(mutex_);
    live.timeStamps = timeStamps_;
    live_ = std::make_unique<LiveStreamGenerator>(live);
    exchange_ = Exchange::Live;
    device.logLine("live stream of " + std::to_string(live.channels) + " channels at " +
                   std::to_string(live.sampleRateHz) + " Hz" +
                   (live.timeStamps ? " in time-stamp records" : ""));
    return;
  }
  if (exchange == Exchange::Idle || (protocol && exchange == Exchange::Sent && !request)) {
    // ZQ_SIM_BUS=espi, microwire or safespi plays that bus instead of I2C,
    // SPI and UART.
    const char* bus = std::getenv("ZQ_SIM_BUS");
    if (bus && std::string(bus) == "espi") settings.busScript = kBusEspi;
    if (bus && std::string(bus) == "microwire") settings.busScript = kBusMicrowire;
    if (bus && std::string(bus) == "safespi") settings.busScript = kBusSafeSpi;
    SampleTruth truth = CaptureEngine::capture(settings, static_cast<uint32_t>(captures() + 1));
    // The auto deskew firmware delivers its edge records instead, and the
    // I2C-family protocol firmware its bus-event records (the wider record
    // while the logic-analyzer channels ride along).
    const uint32_t firmware = device.runningFirmware();
    std::vector<uint8_t> bytes;
    if (SimDeskewCapture::IsDeskewFirmware(firmware))
      bytes = SimDeskewCapture::make(device.faults());
    else if (SimI2CRecordCapture::IsI2CFamilyFirmware(firmware))
      bytes = SimI2CRecordCapture::make(truth, protocolRecordBytes());
    else if (SimI3CRecordCapture::IsI3CFirmware(firmware))
      bytes = SimI3CRecordCapture::make(protocolRecordBytes());
    else if (SimSMBusRecordCapture::IsSMBusFamilyFirmware(firmware))
      bytes = SimSMBusRecordCapture::make(truth, protocolRecordBytes());
    else
      bytes = CaptureFormatter::format(truth);
    logCapture(device.options().index, bytes);
    if (!request) device.queueIn(bytes.data(), bytes.size());
    std::lock_guard<std::mutex> lock(mutex_);
    last_ = std::move(truth);
    held_ = std::move(bytes);
    ++captures_;
    exchange_ = request ? Exchange::Holding : Exchange::Sent;
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (request) {
    std::vector<uint8_t> info = infoBlock(!protocol, held_.size());
    if (stackDetection_) {
      // Words 24-26: what the Clk-In and Trig-In inputs receive.
      const SimStackCabling::Inputs in = SimStackCabling::instance().inputs(device.options().index);
      put32(&info[96], in.flags);
      put32(&info[100], in.clockSource);
      put32(&info[104], in.triggerSource);
    }
    device.queueIn(info.data(), info.size());
  } else if (exchange_ == Exchange::Holding) {
    device.queueIn(held_.data(), held_.size());
    exchange_ = Exchange::Sent;
  }
}

void SimInstrumentBulk::onBulkInIdle(SimDevice& device) {
  // About a megabyte at a time: the FIFO never runs far ahead of the host.
  std::vector<uint8_t> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (exchange_ != Exchange::Live || !live_) return;
    live_->Produce(out, 1u << 20);
  }
  if (!out.empty()) device.queueIn(out.data(), out.size());
}

bool SimInstrumentBulk::timeStamps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timeStamps_;
}

int SimInstrumentBulk::protocolRecordBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return laChannelsInRecords_ ? 16 : 8;
}

bool SimInstrumentBulk::streamingLive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exchange_ == Exchange::Live;
}

void SimInstrumentBulk::setCaptureSettings(const CaptureSettings& settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = settings;
}

CaptureSettings SimInstrumentBulk::captureSettings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

void SimInstrumentBulk::applySettingsBlock(const uint8_t* block, size_t size) {
  if (size < 52) return;
  const uint64_t divider = get32(block + 40) | static_cast<uint64_t>(block[44] | block[45] << 8) << 32;
  const uint32_t mask = get32(block + 48);
  std::lock_guard<std::mutex> lock(mutex_);
  // All ones: no divider, the 200 MHz reference clock itself samples (the
  // host writes this for 200 MHz, not only for faster rates).
  settings_.sampleRateHz = divider == 0xFFFFFFFFFFFFull ? 200000000ull : 200000000ull / (divider + 2);
  if (mask != 0) settings_.channelMask = mask;
  // The mode byte: bit 4 set is LA mode off, the time-stamp storage.
  if (size > 46) timeStamps_ = (block[46] & 0x10) != 0;
  // Bit 5, the pure LA mode: the protocol firmware's records carry the
  // channels beside the protocol.
  if (size > 46) laChannelsInRecords_ = (block[46] & 0x20) != 0;
}

std::vector<ReceivedBlock> SimInstrumentBulk::blocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_;
}

SampleTruth SimInstrumentBulk::lastCapture() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

int SimInstrumentBulk::captures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return captures_;
}

}  // namespace simanalyzer
