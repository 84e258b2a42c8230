#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// A capture of up to eight channels built by a test: runs of levels served
// to the decoder through the host's sample-lookup callback, and a writer of
// SPI transfers on it in any clock mode.
class SpiTestBus {
 public:
  struct Run {
    int64_t at;
    uint8_t levels;
  };
  // Channels of the writer; the 4-wire defaults of the tests.
  struct Lines {
    int cs = 0;
    int sdi = 1;
    int sdo = 2;
    int sck = 3;
  };
  struct Mode {
    int cpol = 0;
    int cpha = 0;
    bool msbFirst = true;
    bool csActiveLow = true;
    int half = 5;  // samples per half clock
  };

  explicit SpiTestBus(uint8_t initial = 0x01) { runs_.push_back({0, initial}); }

  void Set(int channel, bool level) {
    if (channel < 0) return;
    uint8_t levels = runs_.back().levels;
    levels = uint8_t(level ? (levels | (1u << channel)) : (levels & ~(1u << channel)));
    if (levels == runs_.back().levels) return;
    if (runs_.back().at == now_)
      runs_.back().levels = levels;
    else
      runs_.push_back({now_, levels});
  }
  bool Level(int channel) const { return (runs_.back().levels >> channel) & 1; }
  void Wait(int64_t samples) { now_ += samples; }
  int64_t Now() const { return now_; }

  void Select(bool active) { Set(lines_.cs, mode_.csActiveLow ? !active : active); }

  // One bit on each data line; returns the time of the sampling edge.
  int64_t Bit(bool sdi, bool sdo) {
    const int idle = mode_.cpol;
    int64_t edge = 0;
    if (mode_.cpha == 0) {
      Set(lines_.sdi, sdi);
      Set(lines_.sdo, sdo);
      Wait(mode_.half);
      Set(lines_.sck, !idle);
      edge = now_;
      Wait(mode_.half);
      Set(lines_.sck, idle);
    } else {
      Set(lines_.sck, !idle);
      Set(lines_.sdi, sdi);
      Set(lines_.sdo, sdo);
      Wait(mode_.half);
      Set(lines_.sck, idle);
      edge = now_;
      Wait(mode_.half);
    }
    return edge;
  }

  // A word of bits, first bit first as the bit order says; the sampling
  // edge of every bit is appended to edges.
  void Word(uint64_t sdi, uint64_t sdo, int bits, std::vector<int64_t>* edges = nullptr) {
    for (int i = 0; i < bits; ++i) {
      const int k = mode_.msbFirst ? bits - 1 - i : i;
      const int64_t t = Bit((sdi >> k) & 1, (sdo >> k) & 1);
      if (edges) edges->push_back(t);
    }
  }

  void SetMode(const Mode& mode) {
    mode_ = mode;
    Set(lines_.sck, mode.cpol != 0);
    Select(false);
  }
  void SetLines(const Lines& lines) { lines_ = lines; }
  const Mode& CurrentMode() const { return mode_; }

  void Finish(int64_t tail = 0) {
    Wait(tail);
    end_ = now_;
  }
  int64_t End() const { return end_; }
  const std::vector<Run>& Runs() const { return runs_; }

  // The record a host hands the plug-in for this capture (defaults not
  // applied).
  void Bind(_PLUGINCFG& cfg, int64_t sampleRate = 100000000) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &SpiTestBus::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.firstSample = 0;
    cfg.lastSample = end_;
    cfg.sampleRate = sampleRate;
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

  // The capture as a VCD file (1 ns per sample) with the given names of
  // channels 0.., the way sigrok reads it.
  std::string Vcd(const std::vector<std::string>& names) const {
    std::string text = "$timescale 1 ns $end\n$scope module spi $end\n";
    for (size_t c = 0; c < names.size(); ++c)
      text += "$var wire 1 " + std::string(1, char('!' + c)) + " " + names[c] + " $end\n";
    text += "$upscope $end\n$enddefinitions $end\n";
    int last = -1;
    for (const Run& run : runs_) {
      text += "#" + std::to_string(run.at) + "\n";
      for (size_t c = 0; c < names.size(); ++c)
        if (last < 0 || (((last ^ run.levels) >> c) & 1))
          text += std::string((run.levels >> c) & 1 ? "1" : "0") + char('!' + c) + "\n";
      last = run.levels;
    }
    text += "#" + std::to_string(end_) + "\n";
    return text;
  }

  // Reads back a VCD written by Vcd().
  static bool FromVcd(const std::string& text, SpiTestBus& bus) {
    bus.runs_.clear();
    bus.now_ = 0;
    uint8_t levels = 0;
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
        const int c = line[1] - '!';
        if (c < 0 || c > 7) continue;
        levels = uint8_t(line[0] == '1' ? (levels | (1u << c)) : (levels & ~(1u << c)));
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
    if (!runs_.empty() && runs_.back().at == at) {
      runs_.back().levels = levels;
      return;
    }
    runs_.push_back({at, levels});
  }

  static inline SpiTestBus* current_ = nullptr;
  Lines lines_;
  Mode mode_;
  int64_t now_ = 0;
  int64_t end_ = 0;
  std::vector<Run> runs_;
};
