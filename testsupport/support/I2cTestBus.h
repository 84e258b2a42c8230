#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// A two-line capture built by a test: runs of SCL (bit 0) and SDA (bit 1)
// levels, served to the decoder through the host's sample-lookup callback,
// and a writer of I2C traffic on it, one clock period of 4 * quarter samples.
class I2cTestBus {
 public:
  struct Run {
    int64_t at;
    uint8_t levels;
  };

  explicit I2cTestBus(int64_t quarter = 5) : quarter_(quarter) { runs_.push_back({0, 3}); }

  // Lines -------------------------------------------------------------
  void Set(bool scl, bool sda) {
    const uint8_t levels = uint8_t((scl ? 1 : 0) | (sda ? 2 : 0));
    if (levels == runs_.back().levels) return;
    if (runs_.back().at == now_)
      runs_.back().levels = levels;
    else
      runs_.push_back({now_, levels});
  }
  void Scl(bool level) { Set(level, Sda()); }
  void SdaLine(bool level) { Set(Scl(), level); }
  bool Scl() const { return runs_.back().levels & 1; }
  bool Sda() const { return runs_.back().levels & 2; }
  void Wait(int64_t samples) { now_ += samples; }
  int64_t Now() const { return now_; }

  // Traffic ------------------------------------------------------------
  void Idle(int64_t samples) {
    Set(true, true);
    Wait(samples);
  }
  // From idle (both high) or, as a repeated START, from a low clock.
  void Start() {
    if (!Scl()) {
      SdaLine(true);
      Wait(quarter_);
      Scl(true);
      Wait(quarter_);
    }
    SdaLine(false);
    Wait(2 * quarter_);
    Scl(false);
    Wait(quarter_);
  }
  void Bit(bool level) {
    SdaLine(level);
    Wait(quarter_);
    Scl(true);
    Wait(2 * quarter_);
    Scl(false);
    Wait(quarter_);
  }
  void Byte(uint8_t value, bool nack = false) {
    for (int i = 7; i >= 0; --i) Bit((value >> i) & 1);
    Bit(nack);
  }
  void Stop() {
    SdaLine(false);
    Wait(quarter_);
    Scl(true);
    Wait(2 * quarter_);
    SdaLine(true);
    Wait(4 * quarter_);
  }
  // SCL held low by the target for this many samples before the next bit.
  void Stretch(int64_t samples) { Wait(samples); }

  // Closes the capture: a last run up to the end.
  void Finish(int64_t tail = 0) {
    Wait(tail);
    end_ = now_;
  }

  const std::vector<Run>& Runs() const { return runs_; }
  int64_t End() const { return end_; }

  // Host side -----------------------------------------------------------
  // The record a host hands the plug-in for this capture (defaults not
  // applied; call DefaultSettings on it).
  void Bind(_PLUGINCFG& cfg) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &I2cTestBus::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.firstSample = 0;
    cfg.lastSample = end_;
    cfg.sampleRate = 50000000;
    cfg.abortFlag = &abort_;
    current_ = this;
  }
  int32_t abort_ = 0;

  // The abort flag of the bus last bound.
  static int32_t* AbortOf() { return &current_->abort_; }

  static int64_t Lookup(int64_t sample, void* out) {
    I2cTestBus& bus = *current_;
    const auto& runs = bus.runs_;
    // A decoder walks forward: the run after the last one asked for is
    // tried before searching, as the host's lookup cache does.
    size_t k = bus.cursor_;
    if (!bus.Holds(k, sample)) {
      if (bus.Holds(k + 1, sample)) {
        ++k;
      } else {
        auto it = std::upper_bound(runs.begin(), runs.end(), sample,
                                   [](int64_t s, const Run& r) { return s < r.at; });
        k = it == runs.begin() ? 0 : size_t(it - runs.begin()) - 1;
      }
    }
    bus.cursor_ = k;
    std::memset(out, 0, 16);
    static_cast<uint8_t*>(out)[0] = runs[k].levels;
    if (k + 1 == runs.size()) return sample < bus.end_ ? bus.end_ : -1;
    return runs[k + 1].at;
  }

  // The capture as a VCD file (1 ns per sample), the way sigrok reads it.
  std::string Vcd() const {
    std::string text =
        "$timescale 1 ns $end\n$scope module i2c $end\n$var wire 1 ! scl $end\n$var wire 1 \" sda $end\n"
        "$upscope $end\n$enddefinitions $end\n";
    uint8_t last = 0xFF;
    for (const Run& run : runs_) {
      text += "#" + std::to_string(run.at) + "\n";
      if (last == 0xFF || ((last ^ run.levels) & 1)) text += std::string(run.levels & 1 ? "1" : "0") + "!\n";
      if (last == 0xFF || ((last ^ run.levels) & 2)) text += std::string(run.levels & 2 ? "1" : "0") + "\"\n";
      last = run.levels;
    }
    text += "#" + std::to_string(end_) + "\n";
    return text;
  }

  // Reads back a VCD written by Vcd().
  static bool FromVcd(const std::string& text, I2cTestBus& bus) {
    bus.runs_.clear();
    bus.now_ = 0;
    uint8_t levels = 3;
    int64_t at = -1;
    bool any = false;
    size_t pos = text.find("$enddefinitions");
    if (pos == std::string::npos) return false;
    pos = text.find('\n', pos);
    while (pos != std::string::npos && pos + 1 < text.size()) {
      const size_t next = text.find('\n', pos + 1);
      const std::string line =
          text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
      pos = next;
      if (line.empty()) continue;
      if (line[0] == '#') {
        if (any) bus.Push(at, levels);
        at = std::stoll(line.substr(1));
        any = false;
      } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1')) {
        const uint8_t bit = line[1] == '!' ? 1 : 2;
        levels = uint8_t(line[0] == '1' ? (levels | bit) : (levels & ~bit));
        any = true;
      }
    }
    if (any) bus.Push(at, levels);
    bus.end_ = bus.now_ = at;
    return !bus.runs_.empty();
  }

 private:
  void Push(int64_t at, uint8_t levels) {
    if (!runs_.empty() && runs_.back().levels == levels) return;
    runs_.push_back({at, levels});
  }

  // Whether run k is the run in force at sample (samples before the first
  // run belong to it).
  bool Holds(size_t k, int64_t sample) const {
    if (k >= runs_.size()) return false;
    if (sample < runs_[k].at && k != 0) return false;
    return k + 1 == runs_.size() || sample < runs_[k + 1].at;
  }

  static inline I2cTestBus* current_ = nullptr;
  size_t cursor_ = 0;
  int64_t quarter_;
  int64_t now_ = 0;
  int64_t end_ = 0;
  std::vector<Run> runs_;
};
