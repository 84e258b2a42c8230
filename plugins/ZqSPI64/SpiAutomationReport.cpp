// The decode report as the automation interface reads it: one row per
// frame (rows end at Idle markers) with the frame's words as field values.
#include <algorithm>
#include <vector>

#include "SpiDecoder.h"
#include "SpiSettings.h"
#include "ZqSdkAutomation.h"

void SpiDecoder::BuildAutomationReport() {
  _PLUGINCFG* cfg = config_;
  const bool phases = (spi::Options(cfg) & spi::kOptPhases) != 0;
  const int d = phases ? 32 : spi::WordSize(cfg);
  auto bytes = [](int bits) { return (bits + 7) / 8; };
  std::vector<sdk::Field> fields;
  fields.push_back({"DATA", 0, bytes(d)});
  if (phases) {
    fields.push_back({"RD_DATA", 1, bytes(std::min(spi::ReadLength(cfg), 32))});
    fields.push_back({"WR_DATA", 2, bytes(std::min(spi::WriteLength(cfg), 32))});
  }
  sdk::BeginReport("SPI", fields);
  const int perValue = wordSize_ > 32 || spi::AssemblyWordSize(cfg) > 32 ? 2 : 1;
  const int64_t count = data_.Count();
  const int64_t step = (count / 1000) * 4;
  bool open = false;
  int64_t rowTime = 0;
  std::vector<std::pair<uint8_t, uint64_t>> values;
  auto close = [&] {
    if (open) sdk::AddRow(rowTime, values);
    open = false;
    values.clear();
  };
  int64_t f = 0;
  while (f < count) {
    if (Aborted()) break;
    cfg->progress = int32_t(f / (step != 0 ? step : 1) + 750);
    const uint32_t kind = data_.At(f);
    if (kind == kIdle) {
      close();
      ++f;
      continue;
    }
    if (kind == kIncomplete || kind > kIncomplete) {
      ++f;
      continue;
    }
    // Data, write and read words give field 0, 2 and 1; latency none.
    if (kind != kLatency) {
      if (!open) {
        open = true;
        rowTime = times_.At(f);
      }
      uint64_t a = data_.At(f + 1);
      if (perValue == 2 && fields[0].size > 4) a |= uint64_t(data_.At(f + 2)) << 32;
      const uint8_t id = kind == kWrite && phases ? 2 : kind == kRead && phases ? 1 : 0;
      if (values.size() < 4096) values.push_back({id, a});
    }
    f += 1 + 2 * perValue;
  }
  close();
  cfg->progress = 1000;
  sdk::SetFinished(true);
}
