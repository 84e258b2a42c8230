#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// A Microwire capture built by a test: CS (channel 0), SK (1), DI (2) and
// DO (3), served through the host's sample-lookup callback. A clock period
// is 4 * quarter samples; DI and DO change while SK is low and are read at
// its rising edge.
class MicrowireTestBus {
 public:
  enum Line { kCs = 0, kSk = 1, kDi = 2, kDo = 3 };

  explicit MicrowireTestBus(int64_t quarter = 5, bool csActiveHigh = true)
      : quarter_(quarter), csActiveHigh_(csActiveHigh) {
    runs_.push_back({0, uint8_t(csActiveHigh ? 0 : 1)});
    now_ = 4 * quarter;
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
  void Wait(int64_t samples) { now_ += samples; }
  int64_t Now() const { return now_; }
  int64_t Quarter() const { return quarter_; }

  void Select() {
    Set(kCs, csActiveHigh_);
    Wait(quarter_);
  }
  void Release() {
    Wait(quarter_);
    Set(kCs, !csActiveHigh_);
    Set(kDi, false);
    Set(kDo, false);
    Wait(4 * quarter_);
  }
  // One clock period; returns the position of its rising edge.
  int64_t Bit(bool level, Line data = kDi) {
    Set(kSk, false);
    Set(data, level);
    Wait(quarter_);
    Set(kSk, true);
    const int64_t rise = now_;
    Wait(2 * quarter_);
    Set(kSk, false);
    Wait(quarter_);
    return rise;
  }
  // Bits of value, most significant first; the position of the first rise.
  int64_t Field(uint32_t value, int bits, Line data = kDi) {
    int64_t first = -1;
    for (int i = bits - 1; i >= 0; --i) {
      const int64_t at = Bit((value >> i) & 1, data);
      if (first < 0) first = at;
    }
    return first;
  }

  struct Run {
    int64_t at;
    uint8_t levels;
  };
  const std::vector<Run>& Runs() const { return runs_; }

  void Finish(int64_t tail = 20) {
    Wait(tail);
    end_ = now_;
  }
  int64_t End() const { return end_; }

  void Bind(_PLUGINCFG& cfg) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &MicrowireTestBus::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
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

  // The capture as a VCD file, one tick per sample, lines cs, sk, si, so.
  std::string Vcd() const {
    static const char* const kNames[4] = {"cs", "sk", "si", "so"};
    std::string text = "$timescale 1 ns $end\n$scope module microwire $end\n";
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
  static inline MicrowireTestBus* current_ = nullptr;
  int64_t quarter_;
  bool csActiveHigh_;
  int64_t now_ = 0;
  int64_t end_ = 0;
  std::vector<Run> runs_;
};
