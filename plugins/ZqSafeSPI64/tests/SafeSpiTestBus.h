#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"
#include "SafeSpiProtocol.h"

// A SafeSPI capture built by a test: CS (channel 0, asserted low), SCK (1,
// idle low), MOSI (2) and MISO (3), served through the host's sample
// lookup. A clock period is 2 * half samples; both lines are set before
// the leading edge and held through the trailing one.
class SafeSpiTestBus {
 public:
  enum Line { kCs = 0, kSck = 1, kMosi = 2, kMiso = 3 };

  explicit SafeSpiTestBus(int64_t half = 10) : half_(half) {
    runs_.push_back({0, 1});
    now_ = 100;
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
  void Wait(int64_t n) { now_ += n; }
  int64_t Now() const { return now_; }

  // One CS assertion with `edges` clocks; the bits are the words' highest
  // `edges` bits of a frame of `bits` (bit bits-1 first). Returns the
  // frame start (CS falling).
  int64_t Frame(uint64_t mosi, uint64_t miso, int bits, int edges = -1, bool release = true) {
    if (edges < 0) edges = bits;
    Set(kCs, false);
    const int64_t start = now_;
    Wait(half_);
    leading_.clear();
    for (int k = 0; k < edges; ++k) {
      const int bit = bits - 1 - k;
      Set(kMosi, bit >= 0 && ((mosi >> bit) & 1));
      Set(kMiso, bit >= 0 && ((miso >> bit) & 1));
      Wait(half_ / 2);
      Set(kSck, true);
      leading_.push_back(now_);
      Wait(half_);
      Set(kSck, false);
      Wait(half_ - half_ / 2);
    }
    if (release) {
      Wait(half_);
      Set(kCs, true);
      Set(kMosi, false);
      Set(kMiso, false);
      Wait(4 * half_);
    }
    return start;
  }
  const std::vector<int64_t>& Leading() const { return leading_; }

  void Finish(int64_t tail = 50) {
    Wait(tail);
    end_ = now_;
  }
  int64_t End() const { return end_; }

  void Bind(_PLUGINCFG& cfg, int64_t rate = 100000000) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &SafeSpiTestBus::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.lastSample = end_;
    cfg.sampleRate = rate;
    cfg.abortFlag = &abort_;
    current_ = this;
  }
  int32_t abort_ = 0;

  static int64_t Lookup(int64_t sample, void* out) {
    const auto& runs = current_->runs_;
    auto it =
        std::upper_bound(runs.begin(), runs.end(), sample, [](int64_t s, const Run& r) { return s < r.at; });
    if (it == runs.begin()) ++it;
    std::memset(out, 0, 16);
    static_cast<uint8_t*>(out)[0] = (it - 1)->levels;
    if (it == runs.end()) return sample < current_->end_ ? current_->end_ : -1;
    return it->at;
  }

  // The capture as a VCD file (one tick per sample), lines cs, sck, mosi, miso.
  std::string Vcd() const {
    static const char* const kNames[4] = {"cs", "sck", "mosi", "miso"};
    std::string text = "$timescale 10 ns $end\n$scope module safespi $end\n";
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
  struct Run {
    int64_t at;
    uint8_t levels;
  };
  static inline SafeSpiTestBus* current_ = nullptr;
  int64_t half_;
  int64_t now_ = 0;
  int64_t end_ = 0;
  std::vector<Run> runs_;
  std::vector<int64_t> leading_;
};

// A word with its check word filled in for CRC type 0 (32-bit
// out-of-frame) or 3 (48-bit).
inline uint64_t WithCrc(int type, uint64_t word) {
  const SafeSpiCrcSpec& spec = SafeSpiCrcOf(type);
  const uint64_t mask = ((uint64_t(1) << (spec.checkMsb - spec.checkLsb + 1)) - 1) << spec.checkLsb;
  word &= ~mask;
  return word | (uint64_t(SafeSpiCrc(type, word)) << spec.checkLsb);
}
