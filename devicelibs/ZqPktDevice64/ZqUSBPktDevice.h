#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CommandRecord.h"
#include "DMAState.h"
#include "DmaStateReader.h"
#include "PSResponseHeader.h"
#include "PktIOParser.h"
#include "PsStreamReader.h"
#include "ZqUSBDevice.h"

// A packet analyzer (model 600): several logical channels (axis ports)
// multiplexed over the USB manager's one bulk pipe in each direction. One
// read thread per device reads everything the device sends and runs every
// inbound handler: LA capture data into a 32 MiB staging buffer (or
// straight into a waiting reader's buffer) under credit-based flow control,
// DMA-state messages that grant command credit, command responses and
// device events. Commands carry serial numbers and DMA tags; the host sends
// only while it holds credit.
//
// Locks, in the order they may be taken: command, write, in-flight, record;
// flow-control, LA, write. A sender waits for credit before it takes the
// write mutex, so the read thread can always send its flow-control words
// and go on to process the DMA state that grants the credit.
namespace zqpkt {

class ZqUSBPktDevice : public ZqUSBDevice {
 public:
  static constexpr size_t kStagingCapacity = 33554432;
  static constexpr size_t kSafetyMargin = 4194304;
  static constexpr size_t kSafetyThreshold = kStagingCapacity - kSafetyMargin;
  static constexpr size_t kReadBufferSize = 4194304;
  static constexpr int32_t kDefaultLaReadTimeoutMs = 500;
  static constexpr int64_t kLivenessWindowMs = 5000;
  static constexpr int kMaxCredit = 14;
  static constexpr size_t kFpgaChunkSize = 256000;
  static constexpr int32_t kFpgaWaitMs = 3000;

  explicit ZqUSBPktDevice(int32_t usbIndex);
  ~ZqUSBPktDevice() override;

  bool IsConnect() override;
  bool Disconnect() override;
  bool Reconnect() override;
  bool IsPacketDevice() const override { return true; }
  bool WriteData(const void* data, size_t length) override;
  bool ReadData(void* buffer, size_t* length) override;
  void ClearLeakData() override;
  int32_t SendPktCmd(uint32_t commandId, const void* commandData, size_t commandSize, uint32_t* status,
                     void* responseData, size_t* responseSize, int32_t timeoutMs) override;
  bool IsPktResponsePending(int32_t serial) override;
  int32_t WaitForPktResponse(const int32_t* serials, size_t count, int32_t timeoutMs) override;
  bool CancelPktResponse(int32_t serial) override;
  bool LoadFpgaFw(const void* image, size_t size) override;
  bool WriteEeprom(int32_t address, const void* data, int32_t length) override;
  bool ReadEeprom(int32_t address, void* buffer, int32_t length) override;
  bool ReadEepromEx(void* record) override;
  void SetWaitTimeOut(int32_t milliseconds) override;
  void StopThreads() override { StopReadThread(); }

  // 3 (processor image: ELF or "ZqEncPS\0") or 2 (FPGA bitstream).
  static int DetectImageMode(const uint8_t* image, size_t size);
  // The whole transfer of a command: header, cmd_id, data size, serial,
  // data, zeros up to a multiple of 1024 bytes.
  static std::vector<uint8_t> BuildCommandPacket(uint32_t commandId, uint8_t tag, uint32_t serial,
                                                 const void* data, size_t size);
  // A data packet of axis 0x81 or 0x82: the length field holds the data
  // length rounded up to 4 (bytes, not words) and the transfer carries that
  // many words after the header.
  static std::vector<uint8_t> BuildAxisPacket(uint8_t axis, uint8_t tag, const void* data, size_t length);

  DMAState dmaState();
  size_t inFlightCount();

 private:
  // Commands.
  int32_t sendCommandLocked(uint32_t commandId, const void* data, size_t size, uint32_t* status,
                            void* responseData, size_t* responseSize, int32_t timeoutMs);
  int get_nxt_dma_tag(int32_t timeoutMs);
  bool hasDmaCredit() const;
  int dmaPressure() const;
  int unackedCount() const;
  void OnDmaStateChanged(const DMAState& previous, const DMAState& current);
  void AckDmaTags(uint8_t from, uint8_t to);
  void OnPsResponse(const PSResponseHeader& header, const uint8_t* data, size_t length, bool last);
  void ValidateEvent(const PSResponseHeader& header);
  std::list<std::unique_ptr<CommandRecord>>::iterator findRecord(uint32_t serial);
  bool SendAxisPacket(uint8_t axis, uint8_t tag, const void* data, size_t length);

  // LA data and the read thread.
  void OnLaData(const uint8_t* data, size_t length);
  void OnLaFlowControl(const uint8_t* data, size_t length);
  bool SendLaFlowControl(uint32_t opcode, uint32_t value);
  void read_fn();
  void start_read_thread();
  void StopReadThread();
  void resetLaTarget();
  // Under the LA mutex.
  uint32_t creditWords(size_t bytes);

  // FPGA download.
  int32_t SendFpgaChunk(const uint8_t* image, size_t total, size_t index, int mode, uint32_t* status);
  bool SendPing(int32_t timeoutMs);
  bool runChunkPhase(const uint8_t* image, size_t total, int mode);
  bool finishBitstream(const uint8_t* image, size_t total, size_t lastIndex);

  std::mutex writeMutex_;
  std::mutex commandMutex_;
  std::mutex inFlightMutex_;
  std::condition_variable inFlightChanged_;
  std::atomic<uint32_t> serialCounter_{0};
  std::list<std::unique_ptr<CommandRecord>> inFlight_;

  PktIOParser parser_;
  DmaStateReader dmaReader_{inFlightMutex_};
  PsStreamReader psReader_;
  std::vector<uint8_t> eventBody_;

  std::atomic<bool> stop_{false};
  std::thread readThread_;
  std::atomic<int64_t> lastReadMs_{0};

  std::mutex laMutex_;
  std::condition_variable laChanged_;
  std::vector<uint8_t> staging_;
  uint8_t* target_ = nullptr;
  size_t filled_ = 0;
  size_t targetCapacity_ = 0;
  bool readActive_ = false;
  size_t creditCarry_ = 0;
  std::atomic<int32_t> laReadTimeoutMs_{kDefaultLaReadTimeoutMs};
  std::mutex flowControlMutex_;
  int32_t zeroCreditCounter_ = 0;
};

}  // namespace zqpkt
