#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The FPGA of a simulated analyzer: it takes a configuration stream, decodes
// it as the hardware would and runs only when the image inside checks out.
//
// Normal load: after a configuration start the data pipe carries 32-bit
// little-endian words, each holding two image bytes bit-reversed
// ((rev(b0) << 8) | rev(b1)); after every `groupWords` words the last word is
// repeated with bit 16 set; 0x01 filler bytes pad the stream to 1 KiB.
// Test-mode load: the length is announced first and the raw image follows,
// zero-padded to 512 bytes (possibly behind 512 leading zero bytes).
namespace simanalyzer {

class SimFpga {
 public:
  enum class State { Idle, Configuring, Running, Failed };

  explicit SimFpga(int32_t modelCode) : modelCode_(modelCode) {}

  void startConfiguration(int groupWords);
  void feedConverted(const uint8_t* data, size_t size);
  // Ends configuration: Running when a valid image arrived, else Failed.
  void finishConfiguration();

  void announceRaw(uint32_t length);
  bool expectingRaw() const { return rawExpected_ != 0; }
  void feedRaw(const uint8_t* data, size_t size);

  bool done() const { return imageValid_; }
  State state() const { return state_; }
  bool running() const { return state_ == State::Running; }
  // The firmware id of the image that runs, 0 when none does.
  uint32_t firmwareId() const;
  const std::string& refusal() const { return refusal_; }
  void forceFailure(bool fail) { forceFail_ = fail; }

 private:
  void refuse(const std::string& why);
  void tryComplete();

  int32_t modelCode_;
  State state_ = State::Idle;
  int groupWords_ = 127;
  int wordsInGroup_ = 0;
  uint32_t lastWord_ = 0;
  bool expectDuplicate_ = false;
  bool sawFiller_ = false;
  std::vector<uint8_t> pending_;  // partial word bytes
  std::vector<uint8_t> image_;
  bool imageValid_ = false;
  bool forceFail_ = false;
  std::string refusal_;
  uint32_t rawExpected_ = 0;
  uint32_t rawReceived_ = 0;
};

}  // namespace simanalyzer
