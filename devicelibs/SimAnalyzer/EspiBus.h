#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// eSPI traffic on eight wires, written transaction by transaction: CS#
// (bit 0), SCK (bit 1), I/O 0-3 (bits 2-5), Alert# (bit 6) and Reset#
// (bit 7) of each level byte. The controller puts its bits out while SCK is
// low and the target latches them on the rising edge; the target drives its
// bits one sample after each falling edge, so they are valid two samples
// after it. Both CRCs are computed here (x^8 + x^2 + x + 1 from 0), so
// tests and the simulated analyzer play correct traffic unless asked to
// spoil it. Each transaction is also kept as ground truth.
namespace simanalyzer {

struct EspiTransaction {
  std::vector<uint8_t> command;   // with its CRC
  std::vector<uint8_t> response;  // wait states, response, data, status, CRC
  int lines = 1;
  uint64_t start = 0;  // sample where CS# falls
};

class EspiBus {
 public:
  enum Wire : uint8_t {
    kCS = 1,
    kSCK = 2,
    kIO0 = 4,
    kIO1 = 8,
    kIO2 = 16,
    kIO3 = 32,
    kAlert = 64,
    kReset = 128
  };

  // half: samples per half clock period (at least 3).
  explicit EspiBus(uint64_t half = 5);

  static uint8_t Crc8(const std::vector<uint8_t>& bytes);

  // A whole transaction: the command and the response get their CRCs
  // (flipped in bit 0 when asked), waitStates WAIT_STATE bytes come first.
  void Transaction(std::vector<uint8_t> command, std::vector<uint8_t> response, int lines, int waitStates = 0,
                   bool badCommandCrc = false, bool badResponseCrc = false);

  // Pieces for unusual traffic.
  void Select();
  void Deselect(uint64_t gap);
  void ControllerBytes(const std::vector<uint8_t>& bytes, int lines);
  void TurnAround();
  void TargetBytes(const std::vector<uint8_t>& bytes, int lines);
  void Set(uint8_t wire, bool level);
  void Wait(uint64_t samples) { now_ += samples; }
  // Alert# (or I/O 1 in that alert mode) held low for samples while CS# is
  // released.
  void AlertPulse(uint8_t wire, uint64_t samples);

  uint64_t Now() const { return now_; }
  uint64_t Half() const { return half_; }
  uint8_t Level() const { return runs_.back().second; }
  // Level changes: the sample from which each level holds.
  const std::vector<std::pair<uint64_t, uint8_t>>& Runs() const { return runs_; }
  const std::vector<EspiTransaction>& Truth() const { return truth_; }

 private:
  void SetLevels(uint8_t levels);

  uint64_t half_;
  uint64_t now_ = 0;
  std::vector<std::pair<uint64_t, uint8_t>> runs_;
  std::vector<EspiTransaction> truth_;
};

}  // namespace simanalyzer
