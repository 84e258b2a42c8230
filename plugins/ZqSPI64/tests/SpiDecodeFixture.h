#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "PluginMsgInfo.h"
#include "SpiSettings.h"
#include "SpiTestBus.h"
#include "TempDir.h"
#include "ZqSPI64Api.h"

// The decoder's result files go to a private working folder, as the host's
// message 0 would put them.
class SpiWorkFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempDir>();
    path_ = folder_->path().toUtf8() + "/";
    SetMsgInfo(kMsgWorkDirectory, path_.data());
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<TempDir> folder_;
  QByteArray path_;
};

// One record of the result stream: its kind, the values after the kind
// and the time all its entries carry.
struct SpiRecord {
  uint32_t kind = 0;
  std::vector<uint32_t> values;
  int64_t time = 0;
  bool operator==(const SpiRecord& o) const { return kind == o.kind && values == o.values && time == o.time; }
};

inline std::ostream& operator<<(std::ostream& out, const SpiRecord& r) {
  out << "{kind " << r.kind << " @" << r.time << ":";
  for (uint32_t v : r.values) out << " " << std::hex << v << std::dec;
  return out << "}";
}

// Splits the lists into records; entries per word record: 3 or 5.
inline std::vector<SpiRecord> SpiRecords(const int32_t* values, const uint64_t* times, int64_t count,
                                         int wordEntries) {
  std::vector<SpiRecord> records;
  for (int64_t i = 0; i < count;) {
    SpiRecord r;
    r.kind = uint32_t(values[i]);
    r.time = int64_t(times[i]);
    const int n = (r.kind >= 1 && r.kind <= 4) ? wordEntries : 1;
    for (int k = 1; k < n && i + k < count; ++k) {
      EXPECT_EQ(int64_t(times[i + k]), r.time) << "entries of a word share its time";
      r.values.push_back(uint32_t(values[i + k]));
    }
    records.push_back(r);
    i += n;
  }
  return records;
}

// A 4-wire record of the defaults: CS 0 active low, SDI 1, SDO 2, SCK 3,
// both lines on rising edges, MSB first, W = 8, show "Both".
inline void FourWire(_PLUGINCFG& cfg) {
  DefaultSettings(&cfg);
  spi::SetOptions(&cfg, uint16_t((spi::Options(&cfg) & ~0x0030) | spi::kOptCsPresent));
  cfg.channelsInUse = 4;
  for (int i = 0; i < 4; ++i) spi::SetChannel(&cfg, i, i);
}

inline void SetWordSize(_PLUGINCFG& cfg, int bits) {
  const uint32_t s = uint32_t(bits - 4);
  spi::SetReportWord(&cfg, (spi::ReportWord(&cfg) & ~0x9Fu) | (s & 0x1F) | ((s & 0x20) ? 0x80u : 0u));
}

inline std::vector<SpiRecord> Decode(SpiTestBus& bus, void (*setup)(_PLUGINCFG&), int wordEntries = 3,
                                     _PLUGINCFG* out = nullptr) {
  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG local;
  _PLUGINCFG& cfg = out ? *out : local;
  bus.Bind(cfg);
  setup(cfg);
  const int count = Analysis(&cfg);
  if (count == 0) return {};
  return SpiRecords(cfg.resultValues, cfg.resultPositions, count, wordEntries);
}
