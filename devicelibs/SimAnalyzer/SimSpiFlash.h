#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The SPI flash of a simulated analyzer without boot EEPROM, reached through
// the controller's SPI packets: control packets {0x02, x} and transactions
// {0x01, write length (u16), total length (u16), write bytes...}; the answer
// of the last transaction (total length bytes, the read bytes behind the
// written ones) is fetched separately.
namespace simanalyzer {

class SimSpiFlash {
 public:
  static constexpr uint32_t kSize = 0x40000;

  SimSpiFlash() : memory_(kSize, 0xFF) {}

  // Returns false for a malformed packet.
  bool packet(const uint8_t* data, size_t size);
  const std::vector<uint8_t>& answer() const { return answer_; }

  std::vector<uint8_t>& memory() { return memory_; }
  int eraseCount() const { return eraseCount_; }

 private:
  bool transaction(const uint8_t* write, size_t writeLength, size_t totalLength);

  std::vector<uint8_t> memory_;
  std::vector<uint8_t> answer_;
  bool writeEnabled_ = false;
  int eraseCount_ = 0;
};

}  // namespace simanalyzer
