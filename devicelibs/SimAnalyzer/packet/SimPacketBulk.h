#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "SimBulkHandler.h"

// The device side of the packet analyzers (model 600): it takes command
// packets on axis 0x80 with their DMA tags, reports its DMA state on axis
// 0x8F, answers in the PS stream, raises events, takes FPGA and processor
// images in chunks, and streams LA data on axis 0x01 under the host's
// flow-control credit (axis 0x81). After power-on its first bytes are
// stale garbage followed by three resync words, as a device that was
// streaming when the host went away would send.
namespace simanalyzer {

class SimDevice;

class SimPacketBulk : public SimBulkHandler {
 public:
  static constexpr int kSlotSizeCode = 4;  // 16 DMA slots
  static constexpr size_t kPowerOnGarbage = 2040;

  explicit SimPacketBulk(SimDevice& device);
  ~SimPacketBulk() override;

  void onBulkOut(SimDevice& device, const uint8_t* data, size_t size) override;

 private:
  struct Command {
    uint32_t id = 0;
    uint32_t serial = 0;
    uint8_t tag = 0;
    std::vector<uint8_t> data;
  };

  void takeCommand(const Command& command);
  void execute(const Command& command);
  void onFlowControl(uint32_t word);
  void queuePacket(uint8_t axis, const uint8_t* payload, size_t length);
  void queueDmaState();
  void queueResponse(uint32_t commandId, uint32_t serial, uint32_t status, const std::vector<uint8_t>& body,
                     bool wrongLength = false);
  void queueEvent(uint32_t topic0, uint32_t topic1, uint32_t topic2, const std::vector<uint8_t>& payload,
                  bool wrongLength = false);
  void queueFlowStatus();
  void fpgaChunk(const Command& command);
  void run();
  bool streamStep();

  SimDevice& device_;
  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  bool quit_ = false;
  uint8_t nxt_ = 0;
  bool holding_ = false;
  std::chrono::steady_clock::time_point holdUntil_;
  std::vector<Command> held_;
  std::chrono::steady_clock::time_point lastStateReport_;
  uint32_t chunkStatus_ = 0;
  std::vector<uint8_t> processorImage_, bitstream_;
  uint32_t processorBytes_ = 0, bitstreamBytes_ = 0;
  std::map<uint32_t, std::vector<uint8_t>> images_;  // by mode, while downloading
  std::map<uint32_t, uint8_t> registers_[2];
  uint32_t hostDataBytes_ = 0;
  // LA stream.
  bool limitActive_ = false;
  uint64_t credits_ = 0;  // bytes
  uint64_t creditWordsAdded_ = 0;
  uint64_t streamTotal_ = 0, streamSent_ = 0, laSentTotal_ = 0;
  uint32_t streamSeed_ = 0;
  bool streamGarbage_ = false;
  uint32_t random_ = 0x2545F491;
  std::vector<uint8_t> batch_;
  std::thread worker_;
};

}  // namespace simanalyzer
