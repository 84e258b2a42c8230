#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "params/cVnCtrl.h"
#include "px/PendingPktResponse.h"
#include "px/PxPacketFunctions.h"

// Family controller of the packet analyzers (family 11), which carries the
// host side of their packet command channel for one device: commands in
// flight with their answer buffers (at most 64; a further command is refused
// until answers are taken), blocking and non-blocking calls, the firmware-information
// block fetched in the background every two seconds, the status query and
// the register path of the probe code.
//
// The table mutex and the info mutex are never held together; the packet
// library is called outside both, except for cancelling and the pending
// check, which run under the table mutex.
namespace zqpx {

class cPxCtrl : public zqparams::cVnCtrl {
 public:
  static constexpr uint32_t kCmdPing = 0x8000000C;
  static constexpr uint32_t kCmdInfo = 0x80000037;
  static constexpr uint32_t kCmdStatus = 0x80000038;
  static constexpr uint32_t kCmdBus0Read = 0x80000046;
  static constexpr uint32_t kCmdBus0Write = 0x80000047;
  static constexpr uint32_t kCmdBus1Read = 0x80000048;
  static constexpr uint32_t kCmdBus1Write = 0x80000049;
  static constexpr uint32_t kCmdProbeBusMode = 0x8000004C;
  static constexpr uint32_t kPsMagic = 0x45525850;
  static constexpr size_t kMaxPending = 64;
  static constexpr size_t kInfoBytes = 1024;
  static constexpr size_t kStatusBytes = 177;
  static constexpr int64_t kInfoIntervalMs = 2000;
  // CallCommand's status codes of its own.
  static constexpr int32_t kSendFailed = 16;
  static constexpr int32_t kNoAnswer = 17;
  static constexpr int32_t kAnswerUnreadable = 18;

  cPxCtrl(zqparams::ParamHolderAccess* holder, uint32_t deviceIndex);
  ~cPxCtrl() override;

  // The bound packet library (null: none); set right after construction.
  void SetPacketFunctions(const PxPacketFunctions* functions) { pkt_ = functions; }

  int32_t SendCommand(const uint8_t* command, int32_t size, uint32_t* serial, int32_t timeoutMs, bool noWait);
  int32_t WaitResponse(uint32_t serial, int32_t timeoutMs);
  int32_t ReadResponse(uint8_t* buffer, int32_t size, uint32_t serial);
  void DropResponse(uint32_t serial);
  int32_t CallCommand(uint32_t commandId, const void* payload, uint32_t payloadLength, void* answer,
                      uint32_t* answerSize);
  bool Sync(int32_t timeoutMs);
  bool ResetChannel();
  bool ResetAndSync();
  void ResetInfoState();
  int32_t ReadPx(int32_t kind, uint8_t* buffer, int32_t size, uint32_t* serial);
  int32_t WritePx(const uint8_t* buffer, int32_t size, uint32_t* serial);
  int32_t DequeuePxEvent(uint32_t topics[3], void* payload, uint32_t* payloadLength, int32_t timeoutMs);

  void EnableInfoPolling(bool on);
  void PollInfo();
  void CollectInfo();
  bool ReadInfo(uint8_t* out, bool refresh);
  bool QueryStatus(uint32_t selector, uint8_t* out);
  bool ReadPortInfo(int port, uint8_t* record);
  bool ReadPortCalibration(uint8_t* out);
  bool RegisterTransfer(uint8_t* data, uint8_t count, int bus, uint8_t address, bool write);
  bool SetProbeBusMode(int flag);

  // Answers handed out or consumed: the status word of device information
  // item 33.
  int32_t TakenCount() const { return taken_; }
  size_t PendingCount();

 private:
  bool ready() const { return pkt_ != nullptr && pkt_->ready(); }
  int32_t device() const { return static_cast<int32_t>(DeviceIndex()); }
  uint32_t infoSerial();
  bool StoreInfo(const uint8_t* record, const uint8_t* data, size_t length);
  // Waits up to timeoutMs and reads the answer into a buffer of `capacity`
  // data bytes; the answer record's status, or -1.
  int64_t awaitAnswer(uint32_t serial, int32_t timeoutMs, std::vector<uint8_t>& record);

  const PxPacketFunctions* pkt_ = nullptr;
  std::mutex tableMutex_;
  std::map<uint32_t, std::unique_ptr<PendingPktResponse>> pending_;
  std::atomic<int32_t> taken_{0};

  std::mutex infoMutex_;
  uint8_t info_[kInfoBytes] = {};
  bool polling_ = false;
  bool infoValid_ = false;
  bool refresh_ = false;
  uint32_t infoSerial_ = 0;
  int64_t requestTimeMs_ = 0;
};

}  // namespace zqpx
