#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The factory-written device information block of a simulated analyzer
// (256 bytes at the information address of its boot memory). Written here
// independently of the host's reader so that a shared mistake in the block
// layout, the copy records or the scrambling would not go unnoticed.
namespace simanalyzer {

struct SimInfoContent {
  uint32_t testWordA = 0x11223344;
  uint32_t testWordB = 0x55667788;
  uint8_t testCodeRest[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int32_t modelCode = 222;
  std::string identity;
  bool scrambled = true;
};

class SimInfoBlock {
 public:
  static std::vector<uint8_t> build(const SimInfoContent& content);
  // The 22-byte scramble key (21 characters and the terminating zero).
  static const uint8_t* scrambleKey();
};

}  // namespace simanalyzer
