#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "LiveStreamGenerator.h"
#include "SampleTruth.h"
#include "SimBulkHandler.h"

// The data-pipe side of the non-packet analyzers: it keeps every block the
// host writes (settings, trigger images, thresholds, control words and the
// 32-byte engine control messages) for tests to inspect, and takes the
// sample rate and channel mask from settings blocks. Control words (type 3)
// carry a flag word at byte 21; its bit 1 asks for information:
//   - idle, bit 1 set (run): a capture is taken and held;
//   - holding one, bit 1 set (poll): the 1024-byte information block,
//     marked complete, is sent; bit 1 clear (start): the sample data is
//     sent, once;
//   - idle, bit 1 clear: the capture is taken and its data sent at once;
//     the information block follows a later request.
// A control word with the live flag (bit 3) and no request, while idle,
// starts a live stream (LiveStreamGenerator): it is made while the host
// reads and ends with the next stop. The settings block's mode byte (46)
// says whether it carries time-stamp records (bit 4, LA mode off).
// A stop (type 5) ends the exchange and empties the output FIFO (data of a
// capture the host did not read in full is dropped, as the analyzer does).
namespace simanalyzer {

struct ReceivedBlock {
  std::vector<uint8_t> bytes;
  int type = -1;         // command type at byte 20 of a command block, -1 otherwise
  bool control = false;  // a 32-byte engine control message
  uint32_t controlCode = 0;
  uint32_t controlValue = 0;
};

class SimInstrumentBulk : public SimBulkHandler {
 public:
  static constexpr uint32_t kCommandBlockMagic = 0x17629496;
  static constexpr uint32_t kControlMessageMagic = 0x29993275;
  static constexpr uint32_t kInfoBlockMagic = 0x96946217;
  static constexpr int kControlWordType = 3;
  static constexpr int kStopType = 5;
  static constexpr uint16_t kRequestFlag = 0x02;
  static constexpr uint16_t kLiveFlag = 0x08;

  void onBulkOut(SimDevice& device, const uint8_t* data, size_t size) override;
  void onBulkInIdle(SimDevice& device) override;
  bool streamingLive() const;
  // The last settings block turned the logic-analyzer mode off.
  bool timeStamps() const;
  // The record size of the protocol firmware: 16 bytes while the last
  // settings block asks for the logic-analyzer channels beside the protocol
  // (its pure-LA-mode bit; before any settings block too), else 8.
  int protocolRecordBytes() const;

  void setCaptureSettings(const CaptureSettings& settings);
  CaptureSettings captureSettings() const;
  // Settings block (type 1): the sample-clock divider, a 48-bit value at 40
  // (u32, bits 0-31) and 44 (u16, bits 32-47), rate = 200 MHz / (divider +
  // 2) (all ones: above 200 MHz, rate unchanged); channel mask u32 at 48.
  void applySettingsBlock(const uint8_t* block, size_t size);
  std::vector<ReceivedBlock> blocks() const;
  SampleTruth lastCapture() const;
  int captures() const;

  // The 1024-byte information block sent ahead of a capture's data.
  static std::vector<uint8_t> infoBlock(bool complete, uint64_t dataBytes);

 private:
  mutable std::mutex mutex_;
  CaptureSettings settings_;
  std::vector<ReceivedBlock> blocks_;
  SampleTruth last_;
  int captures_ = 0;
  enum class Exchange { Idle, Holding, Sent, Live };
  bool timeStamps_ = false;
  bool laChannelsInRecords_ = true;
  std::unique_ptr<LiveStreamGenerator> live_;
  Exchange exchange_ = Exchange::Idle;
  std::vector<uint8_t> held_;    // the bytes of the last capture, as sent
  bool stackDetection_ = false;  // a signature block came: report the inputs
};

}  // namespace simanalyzer
