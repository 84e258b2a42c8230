#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "SimBulkHandler.h"
#include "mso/MsoStream.h"

// The data-pipe side of a simulated mixed-signal analyzer (families 4 and
// 9). The host drives it with 32-byte messages:
//   register write   u32 0x57421206, u32 0x10000 + index (0-31), u32 value
//   settings image   1224 bytes: u32 0x57421206, u32 0x01300000, the
//                    1216-byte oscilloscope settings record
//   read request     bytes 20-23 u32 0x57423275, 24-27 source << 16 | start,
//                    28-31 word count
//   engine control   u32 0x29993275, u32 code (1 apply, 2 force trigger,
//                    4 start stream, 8 stop stream, 16 family-9 trigger,
//                    32 settings done)
// and with the load requests on the control pipe (136 stops the stream,
// 128 ends the stop). Read requests of source 0 answer status words; source
// 3 answers the calibration tables while firmware 22 runs and otherwise,
// like selector 0x10001 and engine control 4, starts the LA-mode stream.
// Command blocks of type 3 start the stream too (bit 1 of their flag word
// asks for the information block instead); type 5 stops it. The stream is
// handed out one block at a time as the host reads, so that whatever the
// host asks for in between comes next.
namespace simanalyzer {

class SimMsoBulk : public SimBulkHandler {
 public:
  static constexpr int kRegisters = 32;
  static constexpr size_t kSettingsSize = 1216;
  static constexpr uint32_t kCalibrationFirmware = 22;
  static constexpr uint32_t kCalibrationWords = 8192;
  enum Engine { kEngineAtOnce = 0, kEngineLate = 1, kEngineNever = 2 };

  SimMsoBulk(int family, const MsoStreamSettings& stream, int engine);

  void onBulkOut(SimDevice& device, const uint8_t* data, size_t size) override;
  void onBulkInIdle(SimDevice& device) override;
  void onLoadRequest(SimDevice& device, uint8_t code) override;

  std::array<uint32_t, kRegisters> registers() const;
  std::vector<uint8_t> settingsRecord() const;
  bool streaming() const;
  // Transfers the data pipe has taken.
  int transfers() const;

  // `count` status words: word 0 carries 0x2686 in its high half and, once
  // the engine is ready, bit 14.
  static std::vector<uint8_t> statusWords(uint32_t count, bool engineReady);
  // Half 0 or 1 of the calibration tables (8192 words each), in the order
  // the device sends them.
  static std::vector<uint8_t> calibrationHalf(int half);

 private:
  void handleMessage(SimDevice& device, const uint8_t* data, size_t size);
  void handleReadRequest(SimDevice& device, uint32_t selector, uint32_t count);
  void handleEngine(SimDevice& device, uint32_t code);
  void handleControlWord(SimDevice& device, uint16_t flags);
  // Under mutex_: the next block of the stream, logged as sent.
  std::vector<uint8_t> nextBlock(SimDevice& device, bool stopped);
  void startStream(SimDevice& device);
  bool engineReady() const;

  const int family_;
  const MsoStream stream_;
  const int engine_;
  mutable std::mutex mutex_;
  std::array<uint32_t, kRegisters> registers_{};
  std::vector<uint8_t> settings_;
  int applies_ = 0;
  int calibrationReads_ = 0;
  bool streaming_ = false;
  bool ended_ = false;
  uint32_t next_ = 0;
  uint64_t sent_ = 0;
  int transfers_ = 0;
};

}  // namespace simanalyzer
