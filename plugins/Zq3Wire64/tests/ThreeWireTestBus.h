#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// A four-line capture built by a test: CS (channel 0), the clock WR or SK
// (1), DATA or DI (2) and RD or DO (3), served to the decoder through the
// host's sample-lookup callback, with writers of HOLTEK and 93-series
// frames on it. A clock period is 4 * quarter samples; data changes while
// the clock is low and is sampled at its rising edge.
class ThreeWireTestBus {
 public:
  enum Line { kCs = 0, kClock = 1, kData = 2, kRd = 3 };

  explicit ThreeWireTestBus(int64_t quarter = 5, bool csActiveLow = true)
      : quarter_(quarter), csActiveLow_(csActiveLow) {
    runs_.push_back({0, uint8_t(csActiveLow ? 1 : 0)});
  }

  void Set(Line line, bool level) {
    uint8_t levels = runs_.back().levels;
    levels = uint8_t(level ? (levels | (1u << line)) : (levels & ~(1u << line)));
    if (levels == runs_.back().levels) return;
    if (runs_.back().at == now_)
      runs_.back().levels = levels;
    else
      runs_.push_back({now_, levels});
  }
  bool Get(Line line) const { return (runs_.back().levels >> line) & 1; }
  void Wait(int64_t samples) { now_ += samples; }
  int64_t Now() const { return now_; }

  void Select() {
    Set(kCs, !csActiveLow_);
    Wait(quarter_);
  }
  void Release() {
    Wait(quarter_);
    Set(kCs, csActiveLow_);
    Wait(4 * quarter_);
  }
  // One clock: data set while the clock is low, then the rising edge
  // (where a RD-less decoder samples) and the fall.
  void Bit(bool level, Line data = kData) {
    Set(kClock, false);
    Set(data, level);
    Wait(quarter_);
    Set(kClock, true);
    Wait(2 * quarter_);
    Set(kClock, false);
    Wait(quarter_);
  }
  // bits of value, most significant first.
  void Field(uint32_t value, int bits, Line data = kData) {
    for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1, data);
  }
  // A 4-bit nibble as the HOLTEK drivers take it: bit 0 first.
  void Nibble(uint32_t value) {
    for (int i = 0; i < 4; ++i) Bit((value >> i) & 1);
  }
  // A nibble clocked out by the chip on RD, bit 0 first.
  void RdNibble(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      Set(kRd, false);
      Set(kData, (value >> i) & 1);
      Wait(quarter_);
      Set(kRd, true);
      Wait(2 * quarter_);
      Set(kRd, false);
      Wait(quarter_);
    }
  }
  // A word clocked out by a 93-series EEPROM on DO, most significant first.
  void OutWord(uint32_t value, int bits) { Field(value, bits, kRd); }

  struct Run {
    int64_t at;
    uint8_t levels;
  };
  const std::vector<Run>& Runs() const { return runs_; }

  void Finish(int64_t tail = 0) {
    Wait(tail);
    end_ = now_;
  }
  int64_t End() const { return end_; }
  size_t Transitions() const { return runs_.size(); }

  void Bind(_PLUGINCFG& cfg) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &ThreeWireTestBus::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.firstSample = 0;
    cfg.lastSample = end_;
    cfg.sampleRate = 50000000;
    cfg.abortFlag = &abort_;
    current_ = this;
  }
  int32_t abort_ = 0;

  static int64_t Lookup(int64_t sample, void* out) {
    const auto& runs = current_->runs_;
    auto it =
        std::upper_bound(runs.begin(), runs.end(), sample, [](int64_t s, const Run& r) { return s < r.at; });
    if (it == runs.begin()) it = runs.begin() + 1;
    std::memset(out, 0, 16);
    static_cast<uint8_t*>(out)[0] = (it - 1)->levels;
    if (it == runs.end()) return sample < current_->end_ ? current_->end_ : -1;
    return it->at;
  }

  // The capture as a VCD file (one tick per sample) with the lines named
  // cs, sk, si and so, the way sigrok's microwire decoder reads them.
  std::string Vcd() const {
    static const char* const kNames[4] = {"cs", "sk", "si", "so"};
    std::string text = "$timescale 1 ns $end\n$scope module wire3 $end\n";
    for (int line = 0; line < 4; ++line)
      text += "$var wire 1 " + std::string(1, char('!' + line)) + " " + kNames[line] + " $end\n";
    text += "$upscope $end\n$enddefinitions $end\n";
    uint8_t last = 0xFF;
    for (const Run& run : runs_) {
      text += "#" + std::to_string(run.at) + "\n";
      for (int line = 0; line < 4; ++line)
        if (last == 0xFF || ((last ^ run.levels) >> line & 1))
          text += std::string((run.levels >> line) & 1 ? "1" : "0") + char('!' + line) + "\n";
      last = run.levels;
    }
    text += "#" + std::to_string(end_) + "\n";
    return text;
  }

 private:
  static inline ThreeWireTestBus* current_ = nullptr;
  int64_t quarter_;
  bool csActiveLow_;
  int64_t now_ = 0;
  int64_t end_ = 0;
  std::vector<Run> runs_;
};
