#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"
#include "EspiBus.h"
#include "eSPIDecoder.h"
#include "eSPISettings.h"

// An eSPI capture built by a test with the simulator's bus writer, served
// to the decoder through the host's sample-lookup callback (100 MHz, one
// level byte per sample: CS#, SCK, I/O 0-3, Alert#, Reset#), and the rows a
// decode of it gives.
class eSPITestCapture {
 public:
  explicit eSPITestCapture(uint64_t half = 5) : bus(half) { bus.Wait(8 * half); }

  simanalyzer::EspiBus bus;
  _PLUGINCFG cfg;
  int32_t abort = 0;

  // Closes the capture and binds a record with the DefaultSettings values.
  _PLUGINCFG& Bind(int64_t tail = 50) {
    bus.Wait(uint64_t(tail));
    end_ = int64_t(bus.Now());
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &eSPITestCapture::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.lastSample = end_;
    cfg.sampleRate = 100000000;
    cfg.abortFlag = &abort;
    espi::WriteDefaults(&cfg);
    current_ = this;
    return cfg;
  }
  int64_t End() const { return end_; }

  static int64_t Lookup(int64_t sample, void* out) {
    const auto& runs = current_->bus.Runs();
    auto it = std::upper_bound(runs.begin(), runs.end(), uint64_t(std::max<int64_t>(sample, 0)),
                               [](uint64_t s, const std::pair<uint64_t, uint8_t>& r) { return s < r.first; });
    if (it == runs.begin()) it = runs.begin() + 1;
    std::memset(out, 0, 16);
    static_cast<uint8_t*>(out)[0] = (it - 1)->second;
    if (sample >= current_->end_) return -1;
    if (it == runs.end()) return current_->end_;
    return int64_t(it->first);
  }

  struct Row {
    int kind;
    uint32_t header;
    uint32_t value;
    int64_t position;
  };
  // Decodes with the library's own decoder context semantics.
  std::vector<Row> Decode(bool* ok = nullptr) {
    eSPIDecoder decoder;
    const bool decoded = decoder.Decode(&cfg);
    if (ok) *ok = decoded;
    std::vector<Row> rows;
    for (int64_t i = 0; i + 1 < decoder.Values().Count(); i += 2) {
      const uint32_t header = decoder.Values().At(i);
      rows.push_back({int(header & 0xFF), header, decoder.Values().At(i + 1), decoder.Positions().At(i)});
    }
    return rows;
  }

  // The value bytes of the rows of the given kinds, in order.
  static std::vector<uint8_t> Bytes(const std::vector<Row>& rows, std::initializer_list<int> kinds) {
    std::vector<uint8_t> bytes;
    for (const Row& r : rows)
      if (std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end()) bytes.push_back(uint8_t(r.value));
    return bytes;
  }
  static std::vector<int> Kinds(const std::vector<Row>& rows) {
    std::vector<int> kinds;
    for (const Row& r : rows) kinds.push_back(r.kind);
    return kinds;
  }

 private:
  static inline eSPITestCapture* current_ = nullptr;
  int64_t end_ = 0;
};
