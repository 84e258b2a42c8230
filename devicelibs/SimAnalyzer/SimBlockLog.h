#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The files through which a simulated analyzer shows a test host, which
// loads the device libraries by path, what it received and holds. They live
// in the folder ZQ_SIM_BLOCK_LOG names; without it nothing is written.
namespace simanalyzer {

class SimBlockLog {
 public:
  // "<folder>/sim<index><suffix>", or "" without a folder.
  static std::string path(int index, const char* suffix);
  // Appends a u32 length and the bytes (the ".blocks" record).
  static void appendRecord(int index, const char* suffix, const uint8_t* data, size_t size);
  static void append(int index, const char* suffix, const uint8_t* data, size_t size);
  static void replace(int index, const char* suffix, const uint8_t* data, size_t size);
};

}  // namespace simanalyzer
