#include "SimBlockLog.h"

#include <cstdio>
#include <cstdlib>

#include "zqplatform/ByteOrder.h"

namespace simanalyzer {

std::string SimBlockLog::path(int index, const char* suffix) {
  const char* folder = std::getenv("ZQ_SIM_BLOCK_LOG");
  if (!folder || !*folder) return {};
  return std::string(folder) + "/sim" + std::to_string(index) + suffix;
}

void SimBlockLog::appendRecord(int index, const char* suffix, const uint8_t* data, size_t size) {
  const std::string file = path(index, suffix);
  if (file.empty()) return;
  if (FILE* f = std::fopen(file.c_str(), "ab")) {
    uint8_t length[4];
    zqplatform::put32(length, static_cast<uint32_t>(size));
    std::fwrite(length, 1, 4, f);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void SimBlockLog::append(int index, const char* suffix, const uint8_t* data, size_t size) {
  const std::string file = path(index, suffix);
  if (file.empty()) return;
  if (FILE* f = std::fopen(file.c_str(), "ab")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void SimBlockLog::replace(int index, const char* suffix, const uint8_t* data, size_t size) {
  const std::string file = path(index, suffix);
  if (file.empty()) return;
  // Written beside and renamed, so a reader never sees half a file.
  const std::string partial = file + ".part";
  if (FILE* f = std::fopen(partial.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::rename(partial.c_str(), file.c_str());
  }
}

}  // namespace simanalyzer
