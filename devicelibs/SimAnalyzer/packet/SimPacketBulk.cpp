#include "SimPacketBulk.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "LaStreamPattern.h"
#include "SimDevice.h"
#include "SimInstrumentBulk.h"
#include "SimPacketCommands.h"

namespace simanalyzer {
namespace {

constexpr uint32_t kHeaderMagic = 0x15A77141;
constexpr uint32_t kResyncWord = 0x0000EDFE;
constexpr uint32_t kEventSerial = 0x80000002;
constexpr uint32_t kEventCmdId = 0x544E5645;
constexpr uint32_t kDmaMagic = 0x55334D4D;
constexpr size_t kMaxPacketPayload = 65535 * 4;
// Responses leave in packets of at most this size, so that the host meets
// responses split over packets.
constexpr size_t kPsPacketPayload = 4096;
// The device keeps at most this much waiting for the host.
constexpr size_t kBatchMax = 6 << 20;

using zqplatform::get32;
void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void putBe32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
uint32_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}
void appendPacket(std::vector<uint8_t>& out, uint8_t axis, const uint8_t* payload, size_t length) {
  const size_t words = (length + 3) / 4;
  out.push_back(axis);
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(words));
  out.push_back(static_cast<uint8_t>(words >> 8));
  out.insert(out.end(), payload, payload + length);
  out.insert(out.end(), words * 4 - length, 0);
}

}  // namespace

SimPacketBulk::SimPacketBulk(SimDevice& device) : device_(device) {
  std::vector<uint8_t> start;
  for (size_t i = 0; i < kPowerOnGarbage; ++i) {
    random_ = random_ * 1103515245u + 12345u;
    start.push_back(static_cast<uint8_t>(0x10 | (random_ >> 16)));  // never a resync word
  }
  for (int i = 0; i < 3; ++i) put32(start, kResyncWord);
  device_.queueIn(start.data(), start.size());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queueDmaState();
  }
  worker_ = std::thread([this] { run(); });
}

SimPacketBulk::~SimPacketBulk() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    wake_.notify_all();
  }
  worker_.join();
}

void SimPacketBulk::queuePacket(uint8_t axis, const uint8_t* payload, size_t length) {
  std::vector<uint8_t> packet;
  appendPacket(packet, axis, payload, length);
  device_.queueIn(packet.data(), packet.size());
}

void SimPacketBulk::queueDmaState() {
  std::vector<uint8_t> message;
  putBe32(message, kDmaMagic);
  putBe32(message, static_cast<uint32_t>(kSlotSizeCode) << 24 | static_cast<uint32_t>(nxt_) << 16 | 'K');
  const int slots = 1 << kSlotSizeCode;
  for (int w = 0; w < (slots * 2 + 31) / 32; ++w) putBe32(message, 0);
  queuePacket(0x8F, message.data(), message.size());
}

void SimPacketBulk::queueResponse(uint32_t commandId, uint32_t serial, uint32_t status,
                                  const std::vector<uint8_t>& body, bool wrongLength) {
  std::vector<uint8_t> stream = {'P', 'X', 'R', 'E'};
  put32(stream, commandId);
  put32(stream, static_cast<uint32_t>(body.size()) - (wrongLength && body.size() >= 4 ? 4 : 0));
  put32(stream, serial);
  put32(stream, status);
  stream.insert(stream.end(), body.begin(), body.end());
  stream.insert(stream.end(), (4 - body.size() % 4) % 4, 0);
  std::vector<uint8_t> packets;
  for (size_t at = 0; at < stream.size(); at += kPsPacketPayload)
    appendPacket(packets, 0x80, stream.data() + at, std::min(kPsPacketPayload, stream.size() - at));
  device_.queueIn(packets.data(), packets.size());
}

void SimPacketBulk::queueEvent(uint32_t topic0, uint32_t topic1, uint32_t topic2,
                               const std::vector<uint8_t>& payload, bool wrongLength) {
  std::vector<uint8_t> body;
  put32(body, topic0);
  put32(body, topic1);
  put32(body, topic2);
  body.insert(body.end(), payload.begin(), payload.end());
  queueResponse(kEventCmdId, kEventSerial, 0, body, wrongLength);
}

void SimPacketBulk::queueFlowStatus() {
  const uint64_t words = std::min<uint64_t>(credits_ / 4, 0xFFFFFF);
  std::vector<uint8_t> word;
  put32(word, (limitActive_ ? 0x80000000u : 0u) | static_cast<uint32_t>(words));
  queuePacket(0x81, word.data(), word.size());
}

void SimPacketBulk::onBulkOut(SimDevice&, const uint8_t* data, size_t size) {
  if (size < 8 || get32(data) != kHeaderMagic) return;
  const uint8_t axis = data[4];
  const uint8_t tag = data[5];
  const size_t lengthField = static_cast<size_t>(data[6] | data[7] << 8);
  std::lock_guard<std::mutex> lock(mutex_);
  if (axis == 0x80) {
    if (size < 20 || 8 + 4 * lengthField > size) return;
    Command command;
    command.id = get32(data + 8);
    const size_t dataSize = std::min<size_t>(get32(data + 12), 4 * lengthField - 12);
    command.serial = get32(data + 16);
    command.tag = tag;
    command.data.assign(data + 20, data + 20 + dataSize);
    if (holding_) {
      held_.push_back(std::move(command));
      return;
    }
    takeCommand(command);
  } else if (axis == 0x81) {
    if (size >= 12) onFlowControl(get32(data + 8));
  } else if (axis == 0x82) {
    hostDataBytes_ += static_cast<uint32_t>(std::min(lengthField, size - 8));
  }
}

void SimPacketBulk::takeCommand(const Command& command) {
  nxt_ = static_cast<uint8_t>(command.tag + 1);
  const bool rebooting =
      command.id == kPktCmdFpgaChunk && command.data.size() >= 16 && get32(command.data.data()) == 2 &&
      get32(command.data.data() + 8) + get32(command.data.data() + 12) == get32(command.data.data() + 4);
  if (!rebooting) queueDmaState();
  execute(command);
}

void SimPacketBulk::onFlowControl(uint32_t word) {
  const uint32_t opcode = word >> 24;
  const uint64_t bytes = static_cast<uint64_t>(word & 0xFFFFFF) * 4;
  if (opcode == 1) {
    limitActive_ = true;
    credits_ = bytes;
  } else if (opcode == 2) {
    credits_ += bytes;
    creditWordsAdded_ += word & 0xFFFFFF;
  }
  wake_.notify_all();
}

void SimPacketBulk::execute(const Command& command) {
  const std::vector<uint8_t>& data = command.data;
  switch (command.id) {
    case kPktCmdPing:
    case kPktCmdProbeBusMode:
      queueResponse(command.id, command.serial, 0, {});
      return;
    case kPktCmdFpgaChunk:
      fpgaChunk(command);
      return;
    case kPktCmdInfo:
      device_.logLine("packet information request");
      queueResponse(command.id, command.serial, 0, SimInstrumentBulk::infoBlock(false, laSentTotal_));
      return;
    case kPktCmdStatus: {
      device_.logLine("packet status query of port " + std::to_string(data.size() >= 4 ? get32(data.data()) : 0));
      std::vector<uint8_t> answer(180, 0);
      answer[2] = 1;
      std::memcpy(&answer[3], "SIM-PROBE-600", 13);
      answer[112] = 1;
      for (int i = 0; i < 64; ++i) answer[113 + i] = static_cast<uint8_t>(i * 3);
      queueResponse(command.id, command.serial, 0, answer);
      return;
    }
    case kPktCmdBus0Read:
    case kPktCmdBus1Read:
    case kPktCmdBus0Write:
    case kPktCmdBus1Write: {
      if (data.empty()) {
        queueResponse(command.id, command.serial, 1, {});
        return;
      }
      auto& registers = registers_[command.id >= kPktCmdBus1Read ? 1 : 0];
      const uint8_t address = data[0];
      std::vector<uint8_t> answer;
      if (command.id == kPktCmdBus0Read || command.id == kPktCmdBus1Read) {
        const int count = data.size() > 1 ? data[1] : 1;
        for (int i = 0; i < count; ++i) answer.push_back(registers[(address + i) & 0xFF]);
      } else {
        std::string line = "packet bus " + std::to_string(command.id >= kPktCmdBus1Read ? 1 : 0) + " write at " +
                           std::to_string(address) + ":";
        char hex[4];
        for (size_t i = 1; i < data.size(); ++i) {
          registers[(address + i - 1) & 0xFF] = data[i];
          std::snprintf(hex, sizeof hex, " %02x", data[i]);
          line += hex;
        }
        device_.logLine(line);
      }
      queueResponse(command.id, command.serial, 0, answer);
      return;
    }
    case kSimCmdEmitEvent: {
      if (data.size() >= 16)
        queueEvent(get32(&data[0]), get32(&data[4]), get32(&data[8]),
                   std::vector<uint8_t>(data.begin() + 16, data.end()), (get32(&data[12]) & 1) != 0);
      queueResponse(command.id, command.serial, data.size() >= 16 ? 0 : 1, {});
      return;
    }
    case kSimCmdStream: {
      if (data.size() < 16) {
        queueResponse(command.id, command.serial, 1, {});
        return;
      }
      uint64_t total = get32(&data[0]) | static_cast<uint64_t>(get32(&data[4])) << 32;
      streamTotal_ = total & ~static_cast<uint64_t>(3);
      streamSent_ = 0;
      streamSeed_ = get32(&data[8]);
      streamGarbage_ = (get32(&data[12]) & 1) != 0;
      queueResponse(command.id, command.serial, 0, {});
      queueFlowStatus();
      wake_.notify_all();
      return;
    }
    case kSimCmdHold:
      queueResponse(command.id, command.serial, 0, {});
      if (data.size() >= 4) {
        holding_ = true;
        holdUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(get32(data.data()));
        wake_.notify_all();
      }
      return;
    case kSimCmdReport: {
      std::vector<uint8_t> answer;
      put32(answer, processorBytes_);
      put32(answer, fnv1a(processorImage_));
      put32(answer, bitstreamBytes_);
      put32(answer, fnv1a(bitstream_));
      put32(answer, static_cast<uint32_t>(laSentTotal_));
      put32(answer, static_cast<uint32_t>(laSentTotal_ >> 32));
      put32(answer, hostDataBytes_);
      put32(answer, static_cast<uint32_t>(creditWordsAdded_));
      put32(answer, static_cast<uint32_t>(creditWordsAdded_ >> 32));
      queueResponse(command.id, command.serial, 0, answer);
      return;
    }
    case kSimCmdChunkStatus:
      chunkStatus_ = data.size() >= 4 ? get32(data.data()) : 0;
      queueResponse(command.id, command.serial, 0, {});
      return;
    default:
      queueResponse(command.id, command.serial, 1, {});
      return;
  }
}

void SimPacketBulk::fpgaChunk(const Command& command) {
  const std::vector<uint8_t>& data = command.data;
  if (data.size() < 16) {
    queueResponse(command.id, command.serial, 2, {});
    return;
  }
  const uint32_t mode = get32(&data[0]), total = get32(&data[4]), offset = get32(&data[8]),
                 length = get32(&data[12]);
  const bool valid = (mode == 2 || mode == 3) && total > 0 && total <= (64u << 20) &&
                     length == data.size() - 16 && offset <= total && length <= total - offset;
  if (!valid) {
    queueResponse(command.id, command.serial, 3, {});
    return;
  }
  std::vector<uint8_t>& image = images_[mode];
  if (offset == 0 || image.size() != total) image.assign(total, 0);
  std::copy(data.begin() + 16, data.end(), image.begin() + offset);
  const bool last = offset + length == total;
  if (mode == 2 && last) {
    // The final chunk of a bitstream reboots the FPGA: no answer, and the
    // DMA state starts again at tag 0.
    bitstream_ = std::move(image);
    images_.erase(mode);
    bitstreamBytes_ = total;
    nxt_ = 0;
    queueDmaState();
    std::vector<uint8_t> payload;
    put32(payload, total);
    put32(payload, fnv1a(bitstream_));
    queueEvent(kSimTopicDevice, kSimTopicFpgaReady, 0, payload);
    return;
  }
  queueResponse(command.id, command.serial, chunkStatus_, {});
  if (mode == 3 && last && chunkStatus_ == 0) {
    processorImage_ = std::move(image);
    images_.erase(mode);
    processorBytes_ = total;
    std::vector<uint8_t> payload;
    put32(payload, total);
    put32(payload, fnv1a(processorImage_));
    queueEvent(kSimTopicDevice, kSimTopicProcessorReady, 0, payload);
  }
}

void SimPacketBulk::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    wake_.wait_for(lock, std::chrono::milliseconds(1));
    if (quit_) break;
    if (holding_ && std::chrono::steady_clock::now() >= holdUntil_) {
      holding_ = false;
      // The status word makes the host write while a sender may be waiting
      // for the credit that the DMA state below grants.
      const bool wasActive = limitActive_;
      limitActive_ = false;
      queueFlowStatus();
      limitActive_ = wasActive;
      std::vector<Command> held;
      held.swap(held_);
      for (const Command& command : held) takeCommand(command);
    }
    if (streamSent_ < streamTotal_ && device_.queuedInBytes() == 0) streamStep();
    // A host that connects later learns the DMA state without sending
    // anything first; the repeats change nothing for one that knows it.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastStateReport_ >= std::chrono::milliseconds(100) && device_.queuedInBytes() == 0) {
      queueDmaState();
      lastStateReport_ = now;
    }
  }
}

// Queues one batch of the LA stream when the host's credit allows, else a
// status word that tells the host the credit is used up.
bool SimPacketBulk::streamStep() {
  uint64_t budget = streamTotal_ - streamSent_;
  if (limitActive_) budget = std::min<uint64_t>(budget, credits_ & ~static_cast<uint64_t>(3));
  if (budget == 0) {
    queueFlowStatus();
    return false;
  }
  random_ = random_ * 1103515245u + 12345u;
  // LA packets carry whole words.
  const uint64_t want = std::min<uint64_t>(budget, (1u << 20) + (random_ >> 8) % (kBatchMax - (1u << 20))) &
                        ~static_cast<uint64_t>(3);
  batch_.clear();
  std::vector<uint8_t> payload;
  uint64_t done = 0;
  while (done < want) {
    random_ = random_ * 1103515245u + 12345u;
    const uint64_t words = 1 + (random_ >> 8) % (kMaxPacketPayload / 4);
    const size_t length = static_cast<size_t>(std::min<uint64_t>(words * 4, want - done));
    payload.resize(length);
    LaStreamPattern::fill(streamSeed_, streamSent_ + done, payload.data(), length);
    appendPacket(batch_, 0x01, payload.data(), length);
    done += length;
    if (streamGarbage_) {
      // Things a reader of LA data must step over: a packet of an axis it
      // does not know, empty resync packets, a repeated DMA state.
      random_ = random_ * 1103515245u + 12345u;
      std::vector<uint8_t> junk(4 * (1 + (random_ >> 8) % 64));
      for (auto& b : junk) b = static_cast<uint8_t>(random_ = random_ * 1103515245u + 12345u, random_ >> 16);
      appendPacket(batch_, 0x3C, junk.data(), junk.size());
      const uint8_t resync[4] = {0xFE, 0xED, 0, 0};
      batch_.insert(batch_.end(), resync, resync + 4);
    }
  }
  streamSent_ += done;
  laSentTotal_ += done;
  if (limitActive_) credits_ -= done;
  device_.queueIn(batch_.data(), batch_.size());
  queueFlowStatus();
  return true;
}

}  // namespace simanalyzer
