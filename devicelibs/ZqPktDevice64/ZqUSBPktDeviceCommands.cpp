#include <chrono>
#include <cstring>

#include "DiagnosticLog.h"
#include "PacketFormat.h"
#include "UsbBackend.h"
#include "ZqUSBPktDevice.h"

// Commands of a packet device: serials, DMA tags under the credit rule, the
// in-flight list, responses and events from the PS stream.
namespace zqpkt {
namespace {

UsbBackend& usb() { return UsbBackend::instance(); }

using Clock = std::chrono::steady_clock;

}  // namespace

std::vector<uint8_t> ZqUSBPktDevice::BuildCommandPacket(uint32_t commandId, uint8_t tag, uint32_t serial,
                                                        const void* data, size_t size) {
  const size_t padded = (size + 3) & ~static_cast<size_t>(3);
  const size_t transferSize =
      (padded + kCommandHeaderSize + kCommandTransferUnit - 1) / kCommandTransferUnit * kCommandTransferUnit;
  std::vector<uint8_t> packet(transferSize, 0);
  putLe32(packet.data(), kPktHeaderMagic);
  packet[4] = kAxisPs;
  packet[5] = tag;
  putLe16(packet.data() + 6, static_cast<uint16_t>((12 + padded) / 4));
  putLe32(packet.data() + 8, commandId);
  putLe32(packet.data() + 12, static_cast<uint32_t>(size));
  putLe32(packet.data() + 16, serial);
  if (size) std::memcpy(packet.data() + kCommandHeaderSize, data, size);
  return packet;
}

DMAState ZqUSBPktDevice::dmaState() {
  std::lock_guard<std::mutex> lock(inFlightMutex_);
  return dmaReader_.current();
}

size_t ZqUSBPktDevice::inFlightCount() {
  std::lock_guard<std::mutex> lock(inFlightMutex_);
  return inFlight_.size();
}

int ZqUSBPktDevice::unackedCount() const {
  int count = 0;
  for (const auto& record : inFlight_) count += !record->acked;
  return count;
}

int ZqUSBPktDevice::dmaPressure() const { return unackedCount() + dmaReader_.current().busySlots(); }

bool ZqUSBPktDevice::hasDmaCredit() const {
  const DMAState& state = dmaReader_.current();
  const int limit = state.slotCount() < kMaxCredit ? state.slotCount() : kMaxCredit;
  return state.state != 0 && dmaPressure() < limit;
}

int ZqUSBPktDevice::get_nxt_dma_tag(int32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(inFlightMutex_);
  if (timeoutMs > 0)
    inFlightChanged_.wait_until(lock, Clock::now() + std::chrono::milliseconds(timeoutMs),
                                [this] { return hasDmaCredit() || stop_; });
  const DMAState& state = dmaReader_.current();
  if (!hasDmaCredit()) {
    if (state.state == 0) {
      LogLine("get_nxt_dma_tag: timed out waiting for DMA state, usb vm id: %d", usbIndex());
    } else {
      const int limit = state.slotCount() < kMaxCredit ? state.slotCount() : kMaxCredit;
      LogLine(
          "get_nxt_dma_tag: timed out waiting for DMA credit (unacked=%d pressure=%u/%u), usb vm id: %d: %s",
          unackedCount(), static_cast<unsigned>(dmaPressure()), static_cast<unsigned>(limit), usbIndex(),
          state.format().c_str());
    }
    return -1;
  }
  for (int k = 0; k < 15; ++k) {
    const uint8_t candidate = static_cast<uint8_t>(state.nxt + k);
    bool taken = false;
    for (const auto& record : inFlight_) taken = taken || (!record->acked && record->tag == candidate);
    if (!taken) return candidate;
  }
  LogLine("get_nxt_dma_tag: no free dma tag after collision scan, usb vm id: %d", usbIndex());
  return -1;
}

int32_t ZqUSBPktDevice::SendPktCmd(uint32_t commandId, const void* commandData, size_t commandSize,
                                   uint32_t* status, void* responseData, size_t* responseSize,
                                   int32_t timeoutMs) {
  std::lock_guard<std::mutex> command(commandMutex_);
  return sendCommandLocked(commandId, commandData, commandSize, status, responseData, responseSize,
                           timeoutMs);
}

int32_t ZqUSBPktDevice::sendCommandLocked(uint32_t commandId, const void* data, size_t size, uint32_t* status,
                                          void* responseData, size_t* responseSize, int32_t timeoutMs) {
  if (!usb().loaded()) return -1;
  // The length field of the packet counts words in 16 bits.
  if ((size && !data) || size > 0x3FFF0) return -1;
  LogLine(
      "SendPktCmd: cmd_id: %04X, cmd_data_size: %04X, response_data_size: %04X, timeout_ms: %d, usb vm id: "
      "%d",
      commandId, static_cast<unsigned>(size), static_cast<unsigned>(responseSize ? *responseSize : 0),
      timeoutMs, usbIndex());
  const uint32_t serial = serialCounter_.fetch_add(1) % 0xFFFFFF + 1;
  LogLine("SendPktCmd: serial: %06X, usb vm id: %d", serial, usbIndex());
  // The wait for credit happens before the write mutex is taken: the read
  // thread needs that mutex for its flow-control words, and it has to go on
  // reading to see the DMA state that grants the credit. The command mutex
  // keeps other senders from taking the tag meanwhile.
  const int tag = get_nxt_dma_tag(timeoutMs);
  if (tag < 0) {
    LogLine("SendPktCmd: failed to get dma tag, usb vm id: %d", usbIndex());
    return -1;
  }
  LogLine("SendPktCmd: dma_tag: %02X, usb vm id: %d", static_cast<unsigned>(tag), usbIndex());

  auto record = std::make_unique<CommandRecord>();
  record->capacity = responseSize ? *responseSize : 0;
  record->responseData = responseData;
  record->responseSize = responseSize;
  record->status = status;
  if (responseSize) *responseSize = 0;
  if (status) *status = 0;
  record->serial = serial;
  record->tag = static_cast<uint8_t>(tag);
  record->packet = BuildCommandPacket(commandId, record->tag, serial, data, size);
  const std::vector<uint8_t>& packet = record->packet;
  LogLine("Sending PktCmd: %04X, %04X, %04X, %04X, usb vm id: %d", commandId, static_cast<unsigned>(tag),
          serial, static_cast<unsigned>(packet.size()), usbIndex());

  std::lock_guard<std::mutex> write(writeMutex_);
  std::lock_guard<std::mutex> inFlight(inFlightMutex_);
  if (dumpsEnabled()) {
    const std::string name = SerialNumber();
    DumpRaw(name.c_str(), kDumpAxisTx, kAxisPs, packet.data() + kOutHeaderSize,
            packet.size() - kOutHeaderSize);
    DumpRaw(name.c_str(), kDumpWrite, 0, packet.data(), packet.size());
  }
  // The record joins the list under the in-flight mutex held across the
  // write, so its response cannot be seen before it is listed.
  if (!usb().fn().WriteData(usbIndex(), packet.data(), static_cast<int32_t>(packet.size()))) {
    LogLine("Failed to send PktCmd: %04X, %04X, %04X, %04X, usb vm id: %d", commandId,
            static_cast<unsigned>(tag), serial, static_cast<unsigned>(packet.size()), usbIndex());
    return -1;
  }
  inFlight_.push_back(std::move(record));
  return static_cast<int32_t>(serial);
}

std::list<std::unique_ptr<CommandRecord>>::iterator ZqUSBPktDevice::findRecord(uint32_t serial) {
  for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it)
    if ((*it)->serial == serial) return it;
  return inFlight_.end();
}

void ZqUSBPktDevice::OnDmaStateChanged(const DMAState& previous, const DMAState& current) {
  {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    AckDmaTags(previous.nxt, current.nxt);
  }
  inFlightChanged_.notify_all();
  if (current.state != 'K') LogLine("DMA State: %s", current.format().c_str());
}

void ZqUSBPktDevice::AckDmaTags(uint8_t from, uint8_t to) {
  for (uint8_t tag = from; tag != to; ++tag) {
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
      CommandRecord& record = **it;
      if (record.tag != tag || record.acked) {
        ++it;
        continue;
      }
      record.acked = true;
      LogLine("PktCmd ack: dma_tag: %02X, serial: %04X, usb vm id: %d", static_cast<unsigned>(tag),
              record.serial, usbIndex());
      if (record.done || record.detached)
        it = inFlight_.erase(it);
      else
        ++it;
    }
  }
}

void ZqUSBPktDevice::OnPsResponse(const PSResponseHeader& header, const uint8_t* data, size_t length,
                                  bool last) {
  if (header.serial == kEventSerial) {
    // Events are small; a body beyond this is not an event of this device.
    constexpr size_t kMaxEventBody = 16 << 20;
    if (eventBody_.size() + length <= kMaxEventBody) eventBody_.insert(eventBody_.end(), data, data + length);
    if (last) ValidateEvent(header);
    return;
  }
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    const auto it = findRecord(header.serial & 0xFFFFFF);
    if (it != inFlight_.end()) {
      found = true;
      CommandRecord& record = **it;
      std::lock_guard<std::mutex> recordLock(record.mutex);
      if (length > 0 && record.responseData && record.responseSize &&
          *record.responseSize < record.capacity) {
        size_t n = record.capacity - *record.responseSize;
        if (n > length) n = length;
        std::memcpy(static_cast<uint8_t*>(record.responseData) + *record.responseSize, data, n);
        *record.responseSize += n;
      }
      if (last) {
        if (record.status) *record.status = header.status;
        record.done = true;
        LogLine("PktCmd response done: serial: %04X, status: %08X, usb vm id: %d", record.serial,
                header.status, usbIndex());
      }
    }
    if (found && last && (*it)->acked) inFlight_.erase(it);
  }
  if (!found && last)
    LogLine("PS response for unknown serial: %04X, usb vm id: %d", header.serial, usbIndex());
  if (found && last) inFlightChanged_.notify_all();
}

void ZqUSBPktDevice::ValidateEvent(const PSResponseHeader& header) {
  const size_t collected = eventBody_.size();
  if (header.serial == kEventSerial && header.cmdId == kEventCmdId && header.status == 0 &&
      header.length == collected && collected >= 12) {
    EventRecord event;
    for (int i = 0; i < 3; ++i) event.topics[i] = getLe32(eventBody_.data() + 4 * i);
    event.payload.assign(eventBody_.begin() + 12, eventBody_.end());
    EnqueueEvent(event);
  } else {
    LogLine(
        "PS event validation failed: serial: %08X, cmd_id: %08X, status: %08X, length: %u, body: %zu, usb vm "
        "id: %d",
        header.serial, header.cmdId, header.status, header.length, collected, usbIndex());
  }
  eventBody_.clear();
}

int32_t ZqUSBPktDevice::WaitForPktResponse(const int32_t* serials, size_t count, int32_t timeoutMs) {
  if (!serials || count == 0) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  std::unique_lock<std::mutex> lock(inFlightMutex_);
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      if (serials[i] <= 0) continue;
      const auto it = findRecord(static_cast<uint32_t>(serials[i]));
      if (it == inFlight_.end() || (*it)->done || (*it)->detached) return serials[i];
    }
    if (timeoutMs <= 0 || Clock::now() >= deadline) return 0;
    inFlightChanged_.wait_until(lock, deadline);
  }
}

bool ZqUSBPktDevice::IsPktResponsePending(int32_t serial) {
  if (serial < 1) return false;
  std::lock_guard<std::mutex> lock(inFlightMutex_);
  const auto it = findRecord(static_cast<uint32_t>(serial));
  return it != inFlight_.end() && !(*it)->done && !(*it)->detached;
}

bool ZqUSBPktDevice::CancelPktResponse(int32_t serial) {
  if (serial < 1) return false;
  {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    const auto it = findRecord(static_cast<uint32_t>(serial));
    if (it == inFlight_.end()) return false;
    CommandRecord& record = **it;
    {
      std::lock_guard<std::mutex> recordLock(record.mutex);
      record.detached = true;
      record.responseData = nullptr;
      record.responseSize = nullptr;
      record.status = nullptr;
      record.capacity = 0;
    }
    LogLine("CancelPktResponse: serial: %04X, ack: %d, usb vm id: %d", record.serial, record.acked ? 1 : 0,
            usbIndex());
    if (record.acked) inFlight_.erase(it);
  }
  inFlightChanged_.notify_all();
  return true;
}

}  // namespace zqpkt
