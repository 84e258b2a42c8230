#include "px/cPxCtrl.h"

#include "RunLibraryLog.h"
#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The command table of the packet command channel: sending, waiting,
// taking answers and the calls built on them.
namespace zqpx {
namespace {

using zqplatform::get32;
using zqplatform::put32;

// A command buffer: id, payload length, 0, payload.
std::vector<uint8_t> commandBuffer(uint32_t commandId, const void* payload, uint32_t length) {
  std::vector<uint8_t> command(12 + length, 0);
  put32(command.data(), commandId);
  put32(command.data() + 4, length);
  if (length) std::memcpy(command.data() + 12, payload, length);
  return command;
}

}  // namespace

cPxCtrl::cPxCtrl(zqparams::ParamHolderAccess* holder, uint32_t deviceIndex) : cVnCtrl(holder, deviceIndex) {}

cPxCtrl::~cPxCtrl() { ResetChannel(); }

size_t cPxCtrl::PendingCount() {
  std::lock_guard<std::mutex> lock(tableMutex_);
  return pending_.size();
}

uint32_t cPxCtrl::infoSerial() {
  std::lock_guard<std::mutex> lock(infoMutex_);
  return infoSerial_;
}

int32_t cPxCtrl::SendCommand(const uint8_t* command, int32_t size, uint32_t* serialOut, int32_t timeoutMs,
                             bool noWait) {
  if (!command || size <= 11 || !ready()) return -1;
  // Every answer keeps a quarter-megabyte buffer until it is taken: a caller
  // that sends without reading is refused, nothing already sent is dropped.
  if (PendingCount() >= kMaxPending) {
    runlog::LogFormat(runlog::kErrorLevel, __LINE__, "PX command %08X refused: %zu answers not yet taken",
                      get32(command), kMaxPending);
    return -1;
  }
  const uint32_t length = std::min<uint32_t>(get32(command + 4), static_cast<uint32_t>(size - 12));
  const uint8_t* payload = length ? command + 12 : nullptr;
  auto entry = std::make_unique<PendingPktResponse>(get32(command));
  const int32_t serial = pkt_->SendPktCmd(device(), entry->commandId, payload, length, &entry->status,
                                          entry->buffer.data() + PendingPktResponse::kHeaderBytes,
                                          &entry->answerLength, noWait ? 0 : timeoutMs);
  if (serial <= 0) return -1;
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    const auto old = pending_.find(static_cast<uint32_t>(serial));
    if (old != pending_.end()) {
      pkt_->CancelPktResponse(device(), serial);
      pending_.erase(old);
    }
    pending_.emplace(static_cast<uint32_t>(serial), std::move(entry));
  }
  if (serialOut) *serialOut = static_cast<uint32_t>(serial);
  return 0;
}

void cPxCtrl::DropResponse(uint32_t serial) {
  std::lock_guard<std::mutex> lock(tableMutex_);
  const auto it = pending_.find(serial);
  if (it == pending_.end()) return;
  if (ready()) pkt_->CancelPktResponse(device(), static_cast<int32_t>(serial));
  pending_.erase(it);
}

int32_t cPxCtrl::WaitResponse(uint32_t serial, int32_t timeoutMs) {
  if (!ready()) return -1;
  const int32_t wanted = static_cast<int32_t>(serial);
  if (pkt_->WaitForPktResponse(device(), &wanted, 1, timeoutMs) != 0) return 0;
  if (serial != infoSerial()) DropResponse(serial);
  return -1;
}

int32_t cPxCtrl::ReadResponse(uint8_t* buffer, int32_t size, uint32_t serial) {
  if (!buffer || size < 0) return -1;
  std::lock_guard<std::mutex> lock(tableMutex_);
  const auto it = pending_.find(serial);
  if (it == pending_.end()) return -1;
  if (ready() && pkt_->IsPktResponsePending(device(), static_cast<int32_t>(serial))) return -1;
  PendingPktResponse& entry = *it->second;
  uint8_t* header = entry.buffer.data();
  put32(header, kPsMagic);
  put32(header + 4, entry.commandId);
  put32(header + 8, static_cast<uint32_t>(entry.answerLength));
  put32(header + 12, serial);
  put32(header + 16, entry.status);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(size), entry.answerLength + PendingPktResponse::kHeaderBytes);
  std::memcpy(buffer, header, n);
  if (ready()) pkt_->CancelPktResponse(device(), static_cast<int32_t>(serial));
  pending_.erase(it);
  ++taken_;
  return static_cast<int32_t>(n);
}

int64_t cPxCtrl::awaitAnswer(uint32_t serial, int32_t timeoutMs, std::vector<uint8_t>& record) {
  const int32_t wanted = static_cast<int32_t>(serial);
  if (pkt_->WaitForPktResponse(device(), &wanted, 1, timeoutMs) == 0) {
    if (serial != infoSerial()) DropResponse(serial);
    return -1;
  }
  // No answer exceeds an entry's buffer, so that size serves every read.
  record.assign(PendingPktResponse::kHeaderBytes + PendingPktResponse::kAnswerCapacity, 0);
  const int32_t n = ReadResponse(record.data(), static_cast<int32_t>(record.size()), serial);
  if (n < static_cast<int32_t>(PendingPktResponse::kHeaderBytes)) return -2;
  record.resize(static_cast<size_t>(n));
  return get32(record.data() + 16);
}

int32_t cPxCtrl::CallCommand(uint32_t commandId, const void* payload, uint32_t payloadLength, void* answer,
                             uint32_t* answerSize) {
  const std::vector<uint8_t> command = commandBuffer(commandId, payload, payload ? payloadLength : 0);
  uint32_t serial = 0;
  if (SendCommand(command.data(), static_cast<int32_t>(command.size()), &serial, 3000, false) != 0)
    return kSendFailed;
  if (!ready()) return kNoAnswer;
  std::vector<uint8_t> record;
  const int64_t status = awaitAnswer(serial, 10000, record);
  if (status == -1) return kNoAnswer;
  if (status < 0) return kAnswerUnreadable;
  if (answer && answerSize) {
    const uint32_t length = get32(record.data() + 8);
    const size_t available = record.size() - PendingPktResponse::kHeaderBytes;
    const uint32_t n = std::min<uint32_t>({*answerSize, length, static_cast<uint32_t>(available)});
    std::memcpy(answer, record.data() + PendingPktResponse::kHeaderBytes, n);
    *answerSize = n;
  }
  return static_cast<int32_t>(status);
}

bool cPxCtrl::Sync(int32_t timeoutMs) {
  const std::vector<uint8_t> ping = commandBuffer(kCmdPing, nullptr, 0);
  uint32_t serial = 0;
  if (SendCommand(ping.data(), static_cast<int32_t>(ping.size()), &serial, timeoutMs, false) != 0)
    return false;
  std::vector<uint8_t> record;
  return awaitAnswer(serial, timeoutMs, record) == 0;
}

bool cPxCtrl::ResetChannel() {
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    for (const auto& entry : pending_)
      if (ready()) pkt_->CancelPktResponse(device(), static_cast<int32_t>(entry.first));
    pending_.clear();
  }
  ResetInfoState();
  return true;
}

bool cPxCtrl::ResetAndSync() {
  ResetInfoState();
  return Sync(3000);
}

int32_t cPxCtrl::ReadPx(int32_t kind, uint8_t* buffer, int32_t size, uint32_t* serial) {
  if (!pkt_) return -1;
  if (kind == 128) return serial ? ReadResponse(buffer, size, *serial) : -1;
  if (kind == 254 || !buffer || size < 1) return 0;
  if (!pkt_->ReadData) return -1;
  int32_t length = size;
  return pkt_->ReadData(device(), buffer, &length) && length > 0 ? length : 0;
}

int32_t cPxCtrl::WritePx(const uint8_t* buffer, int32_t size, uint32_t* serial) {
  return SendCommand(buffer, size, serial, 3000, false);
}

int32_t cPxCtrl::DequeuePxEvent(uint32_t topics[3], void* payload, uint32_t* payloadLength,
                                int32_t timeoutMs) {
  if (!pkt_ || !pkt_->DequeueEvent) return -1;
  return pkt_->DequeueEvent(device(), topics, payload, payloadLength, timeoutMs);
}

bool cPxCtrl::QueryStatus(uint32_t selector, uint8_t* out) {
  if (!out) return false;
  uint8_t payload[4];
  put32(payload, selector);
  uint32_t size = kStatusBytes;
  return CallCommand(kCmdStatus, payload, 4, out, &size) == 0 && size >= kStatusBytes;
}

bool cPxCtrl::ReadPortInfo(int port, uint8_t* record) {
  if (!record || (port != 0 && port != 1)) return false;
  uint8_t status[kStatusBytes] = {};
  if (!QueryStatus(static_cast<uint32_t>(port), status)) return false;
  struct Field {
    size_t flag, from, size, to[2];
  } fields[] = {
      {2, 3, 16, {8, 24}}, {19, 20, 8, {72, 80}}, {28, 29, 8, {104, 112}}, {37, 47, 32, {136, 168}}};
  bool any = false;
  for (const Field& f : fields) {
    if (!status[f.flag]) continue;
    std::memcpy(record + f.to[port], status + f.from, f.size);
    any = true;
  }
  return any;
}

bool cPxCtrl::ReadPortCalibration(uint8_t* out) {
  uint8_t status[kStatusBytes] = {};
  if (!out || !QueryStatus(1, status) || !status[112]) return false;
  std::memcpy(out, status + 113, 64);
  return true;
}

bool cPxCtrl::RegisterTransfer(uint8_t* data, uint8_t count, int bus, uint8_t address, bool write) {
  if (!data && count > 0) return false;
  uint32_t id = kCmdBus1Read;
  if (bus == 0) id = write ? kCmdBus0Write : kCmdBus0Read;
  if (bus == 1) id = write ? kCmdBus1Write : kCmdBus1Read;
  std::vector<uint8_t> payload = {address};
  if (write)
    payload.insert(payload.end(), data, data + count);
  else
    payload.push_back(count);
  const std::vector<uint8_t> command =
      commandBuffer(id, payload.data(), static_cast<uint32_t>(payload.size()));
  uint32_t serial = 0;
  if (SendCommand(command.data(), static_cast<int32_t>(command.size()), &serial, 3000, false) != 0)
    return false;
  if (WaitResponse(serial, 3000) != 0) return false;
  uint8_t record[1024];
  const int32_t n = ReadResponse(record, sizeof(record), serial);
  if (n < static_cast<int32_t>(PendingPktResponse::kHeaderBytes) || get32(record + 16) != 0) return false;
  if (!write) {
    const size_t got = std::min<size_t>({count, get32(record + 8), static_cast<size_t>(n) - 20});
    std::memcpy(data, record + 20, got);
  }
  return true;
}

bool cPxCtrl::SetProbeBusMode(int flag) {
  const uint8_t mode = flag == 1 ? 1 : 0;
  const std::vector<uint8_t> command = commandBuffer(kCmdProbeBusMode, &mode, 1);
  uint32_t serial = 0;
  if (SendCommand(command.data(), static_cast<int32_t>(command.size()), &serial, 3000, false) != 0)
    return false;
  if (WaitResponse(serial, 3000) != 0) return false;
  uint8_t record[1024];
  const int32_t n = ReadResponse(record, sizeof(record), serial);
  return n >= static_cast<int32_t>(PendingPktResponse::kHeaderBytes) && get32(record + 16) == 0;
}

}  // namespace zqpx
