#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SimScopeWaveform.h"
#include "dso/link/StackDso.h"
#include "dso/link/tests/DsoTestBench.h"

// The bench of the VISA legacy-driver tests: an instrument on the LAN under
// the resource name the driver builds, and looks into what it received.
class LegacyVisaBench : public DsoTestBench {
 protected:
  SimScope& lan(StackDso& driver, const QString& resource, SimScopeOptions options,
                bool expectConnect = true) {
    SimScope& scope = StartScope(options);
    WriteAliases({resource + " = " + Endpoint(scope)});
    EXPECT_EQ(driver.ConnectIp(0x0500000Au, 1), expectConnect);
    return scope;
  }
  static std::vector<std::string> log(SimScope& scope) { return scope.Instrument().CommandLog(); }
  // Commands without an answer reach the simulator a moment after the
  // driver returns: wait until the line is there (or a generous deadline).
  static bool arrives(SimScope& scope, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      const auto lines = log(scope);
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }
  static bool received(SimScope& scope, const std::string& line) {
    const auto lines = log(scope);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::vector<uint8_t> record(StackDso& driver, int ch) {
    const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(ch));
    if (!data) return {};
    return std::vector<uint8_t>(data, data + driver.GetRecordLength(true));
  }
  // The simulated codes of a channel, each moved by shift (8-bit wrap).
  static std::vector<uint8_t> shifted(int channel, int points, int shift) {
    std::vector<uint8_t> wave = simscope::Waveform(channel, points);
    for (uint8_t& code : wave) code = static_cast<uint8_t>(code + shift);
    return wave;
  }
};
