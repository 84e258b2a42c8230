#include <chrono>

#include "zqplatform/ByteOrder.h"
#include <cstring>

#include "px/cPxCtrl.h"

// The firmware-information block of a packet analyzer, requested in the
// background at most every two seconds and taken when its answer is in.
namespace zqpx {
namespace {

constexpr uint32_t kInfoMarker = 0x96946217;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
using zqplatform::get32;
using zqplatform::put32;

}  // namespace

void cPxCtrl::ResetInfoState() {
  std::lock_guard<std::mutex> lock(infoMutex_);
  polling_ = infoValid_ = refresh_ = false;
  infoSerial_ = 0;
  requestTimeMs_ = 0;
  std::memset(info_, 0, sizeof(info_));
}

void cPxCtrl::EnableInfoPolling(bool on) {
  std::lock_guard<std::mutex> lock(infoMutex_);
  polling_ = on;
  if (on) {
    infoValid_ = false;
    refresh_ = true;
    requestTimeMs_ = 0;
  } else {
    refresh_ = false;
  }
}

void cPxCtrl::PollInfo() {
  const int64_t now = nowMs();
  {
    std::lock_guard<std::mutex> lock(infoMutex_);
    if (!polling_) return;
    const bool due = now - requestTimeMs_ >= kInfoIntervalMs;
    const bool request = infoSerial_ != 0 ? due : (requestTimeMs_ == 0 || due || refresh_);
    if (!request) return;
  }
  uint8_t command[12] = {};
  put32(command, kCmdInfo);
  uint32_t serial = 0;
  const bool sent = SendCommand(command, sizeof(command), &serial, 0, true) == 0;
  std::lock_guard<std::mutex> lock(infoMutex_);
  if (!sent) {
    refresh_ = true;
    return;
  }
  requestTimeMs_ = now;
  refresh_ = false;
  infoSerial_ = serial;
}

void cPxCtrl::CollectInfo() {
  if (!ready()) return;
  const uint32_t serial = infoSerial();
  if (serial == 0) return;
  std::unique_ptr<PendingPktResponse> entry;
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    const auto it = pending_.find(serial);
    if (it == pending_.end() || pkt_->IsPktResponsePending(device(), static_cast<int32_t>(serial))) return;
    entry = std::move(it->second);
    pending_.erase(it);
    pkt_->CancelPktResponse(device(), static_cast<int32_t>(serial));
  }
  uint8_t* record = entry->buffer.data();
  put32(record, kPsMagic);
  put32(record + 4, entry->commandId);
  put32(record + 8, static_cast<uint32_t>(entry->answerLength));
  put32(record + 12, serial);
  put32(record + 16, entry->status);
  StoreInfo(record, record + PendingPktResponse::kHeaderBytes, entry->answerLength);
  ++taken_;
}

bool cPxCtrl::StoreInfo(const uint8_t* record, const uint8_t* data, size_t length) {
  if (get32(record + 4) != kCmdInfo) return false;
  std::lock_guard<std::mutex> lock(infoMutex_);
  if (infoSerial_ != 0 && infoSerial_ != get32(record + 12)) return true;
  infoSerial_ = 0;
  if (get32(record + 16) == 0 && data && length >= kInfoBytes) {
    std::memcpy(info_, data, kInfoBytes);
    // A block whose first half does not open with the marker words gets
    // its opening bytes copied behind the sixteen zero bytes, where the
    // readers look for the markers.
    bool marked = true;
    for (int i = 0; i < 16; ++i) marked = marked && data[i] == 0;
    for (int i = 4; i < 8; ++i) marked = marked && get32(data + 4 * i) == kInfoMarker;
    if (!marked) std::memcpy(info_ + 16, data, 16);
    infoValid_ = true;
    refresh_ = false;
  } else if (polling_) {
    refresh_ = true;
  }
  return true;
}

bool cPxCtrl::ReadInfo(uint8_t* out, bool refresh) {
  if (!out) return false;
  if (ready()) CollectInfo();
  bool valid;
  {
    std::lock_guard<std::mutex> lock(infoMutex_);
    refresh_ = refresh;
    valid = infoValid_;
    if (valid) std::memcpy(out, info_, kInfoBytes);
  }
  if (ready()) PollInfo();
  return valid;
}

}  // namespace zqpx
