#include "zqplatform/Sleep.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zqplatform {
namespace {

std::atomic<double>& scaleStore() {
  static std::atomic<double> scale{1.0};
  static std::once_flag once;
  std::call_once(once, [] {
    if (const char* text = std::getenv("ZQ_SLEEP_SCALE")) {
      char* end = nullptr;
      const double value = std::strtod(text, &end);
      if (end != text) scale = value < 0 ? 0.0 : value;
    }
  });
  return scale;
}

}  // namespace

void setSleepScale(double factor) { scaleStore() = factor < 0 ? 0.0 : factor; }

double sleepScale() { return scaleStore().load(); }

void sleepMs(uint32_t milliseconds) {
  const double scaled = milliseconds * sleepScale();
  if (scaled <= 0) return;
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(scaled * 1000.0)));
}

uint64_t monotonicMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace zqplatform
