// The oscilloscope interface: an oscilloscope program decodes SPI from its
// own buffer of 16-bit samples (bit c = channel c) through the same decoder,
// on a configuration record of its own.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DecoderPluginApi.h"
#include "DsoRequest.h"
#include "SpiColumnWidths.h"
#include "SpiItemText.h"
#include "SpiSettings.h"

extern "C" {
int32_t DefaultSettings(_PLUGINCFG* cfg);
int32_t Analysis(_PLUGINCFG* cfg);
}

namespace {

struct DsoInstance {
  _PLUGINCFG cfg = {};
  uint8_t request[dso::kRequestSize] = {};
  const uint16_t* samples = nullptr;
  int64_t sampleCount = 0;
  char name[64] = {};
  int32_t abort = 0;
  std::vector<uint32_t> values;
  std::vector<uint32_t> times;
  bool initialised = false;
};

DsoInstance& Instance() {
  static DsoInstance instance;
  return instance;
}

int64_t DsoSampleSource(int64_t i, void* out) {
  DsoInstance& d = Instance();
  std::memset(out, 0, 16);
  if (!d.samples || i < 0 || i >= d.sampleCount) return -1;
  const uint16_t value = d.samples[i];
  std::memcpy(out, &value, 2);
  for (int64_t k = i + 1; k < d.sampleCount; ++k)
    if (d.samples[k] != value) return k;
  return -1;
}

int32_t DsoDataPresent(void*) { return 0; }

void ResetConfig(DsoInstance& d) {
  std::memset(&d.cfg, 0, sizeof d.cfg);
  d.cfg.size = kPluginCfgSize;
  d.cfg.lookupSample = DsoSampleSource;
  d.cfg.noData = DsoDataPresent;
  d.cfg.abortFlag = &d.abort;
}

void ReleaseResults(DsoInstance& d) {
  std::vector<uint32_t>().swap(d.values);
  std::vector<uint32_t>().swap(d.times);
}

void MapDsoRequest(_PLUGINCFG* cfg, uint8_t* req) {
  using namespace dso;
  uint16_t options = uint16_t(spi::Options(cfg) & ~0x00F0);
  options =
      uint16_t((options & ~spi::kOptSdiFalling) | (Get<uint8_t>(req, kSdiFalling) ? spi::kOptSdiFalling : 0));
  options = uint16_t((options & ~spi::kOptMsbFirst) | (Get<uint8_t>(req, kMsbFirst) ? spi::kOptMsbFirst : 0));
  uint32_t range = 0;
  switch (Get<int32_t>(req, kWires)) {
    case 4:
      spi::SetChannel(cfg, 0, Get<int32_t>(req, kCs));
      spi::SetChannel(cfg, 1, Get<int32_t>(req, kSdi));
      spi::SetChannel(cfg, 2, Get<int32_t>(req, kSdo));
      spi::SetChannel(cfg, 3, Get<int32_t>(req, kSck));
      cfg->channelsInUse = 4;
      options |= 0x0900;
      options = uint16_t((options & ~spi::kOptSdoFalling) |
                         (Get<uint8_t>(req, kSdoFalling) ? spi::kOptSdoFalling : 0));
      break;
    case 3:
      spi::SetChannel(cfg, 0, Get<int32_t>(req, kCs));
      spi::SetChannel(cfg, 1, Get<int32_t>(req, kSdi));
      spi::SetChannel(cfg, 2, Get<int32_t>(req, kSck));
      cfg->channelsInUse = 3;
      options = uint16_t((options & ~0x0C00) | 0x0110);
      break;
    case 2: {
      spi::SetChannel(cfg, 0, Get<int32_t>(req, kSdi));
      spi::SetChannel(cfg, 1, Get<int32_t>(req, kSck));
      cfg->channelsInUse = 2;
      options = uint16_t((options & ~0x0D00) | 0x0030);
      const uint32_t guard = Get<uint32_t>(req, kGuardTime);
      range = ((guard >> 16) | (guard & 0xFFFF)) << 16;
      break;
    }
    default:
      break;
  }
  options = uint16_t((options & ~spi::kOptCsActiveLow) |
                     (Get<uint8_t>(req, kCsActiveLow) ? spi::kOptCsActiveLow : 0));
  spi::SetRangeWord(cfg, range | 0x5300);
  spi::SetReportWord(cfg, 0x20000u | (uint32_t(Get<int32_t>(req, kWordSize) - 4) & 0x1F));
  spi::SetPhaseLengths(cfg, (8u << 16) | 8u);
  spi::SetOptions(cfg, uint16_t(options | spi::kOptLayout));
  cfg->displayFormat = 0;
  cfg->flags = 0;
  Put<const int32_t*>(req, kColumnWidths, SpiColumnWidths());
  char name[32] = {};
  std::snprintf(name, sizeof name, "SPI Bus");
  std::memcpy(req + kName, name, sizeof name);
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT int32_t DsoDllInfo(char* name, int32_t* flag) {
  DsoInstance& d = Instance();
  if (name) {
    std::memset(name, 0, 32);
    std::snprintf(name, 32, "DSPLUGINSPI");
  }
  if (flag) *flag = 1;
  ResetConfig(d);
  std::snprintf(d.name, sizeof d.name, "%s_%d", name ? name : "", 0);
  if (!d.initialised) {
    ReleaseResults(d);
    d.initialised = true;
  }
  return name && flag ? 1 : 0;
}

ZQ_PLUGIN_EXPORT int32_t DsoAnalysis(uint8_t* request, const uint16_t* samples) {
  using namespace dso;
  if (!request) return 0;
  DsoInstance& d = Instance();
  if (!d.cfg.lookupSample) ResetConfig(d);
  std::memcpy(d.request, request, kRequestSize);
  d.samples = samples;
  d.sampleCount = samples ? std::max<int32_t>(Get<int32_t>(request, kSampleCount), 0) : 0;
  d.cfg.recordCount = d.sampleCount;
  d.cfg.rangePoints[kRangeLastSample] = d.sampleCount;
  d.cfg.pluginWord = Get<int64_t>(request, kPluginWord);
  d.cfg.sampleRate = Get<int64_t>(request, kSampleRate);
  DefaultSettings(&d.cfg);
  MapDsoRequest(&d.cfg, request);
  std::snprintf(d.name, sizeof d.name, "SPI Bus");
  const int32_t count = Analysis(&d.cfg);
  if (count == 0) {
    Put<int32_t>(request, kItemCount, 0);
    return 0;
  }
  if (d.cfg.resultValues && d.cfg.resultPositions) {
    d.values.assign(reinterpret_cast<const uint32_t*>(d.cfg.resultValues),
                    reinterpret_cast<const uint32_t*>(d.cfg.resultValues) + count);
    d.times.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) d.times[size_t(i)] = uint32_t(d.cfg.resultPositions[i]);
    Put<const uint32_t*>(request, kValues, d.values.data());
    Put<const uint32_t*>(request, kTimes, d.times.data());
    Put<int32_t>(request, kItemCount, count);
  }
  return 1;
}

// value carries a whole 64-bit group address when group is set.
ZQ_PLUGIN_EXPORT int32_t DsoDataConv(uint64_t value, char* text, int32_t size, int32_t group) {
  DsoInstance& d = Instance();
  int32_t copy[kPluginDataConvMaxGroup + 1] = {};
  if (group) {
    const int32_t* source = reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(value));
    if (!source) return 0;
    int32_t n = source[0];
    if (n > kPluginDataConvMaxGroup) n = kPluginDataConvMaxGroup;
    if (n < 0) n = 0;
    copy[0] = n;
    std::memcpy(copy + 1, source + 1, size_t(n) * 4);
    value = reinterpret_cast<uintptr_t>(copy);
    d.cfg.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  } else {
    d.cfg.flags &= ~PLUGIN_FLAG_VALUE_IS_LIST;
  }
  const int32_t result = SpiItemText(&d.cfg, value, text, size);
  if (text && size >= 2 && std::strcmp(text, "Idle") == 0) std::snprintf(text, size_t(size), "I");
  return result;
}

ZQ_PLUGIN_EXPORT int32_t DsoFreeRes(uint8_t* request) {
  if (request && dso::Get<int64_t>(request, dso::kFreeResults) != 0) {
    ReleaseResults(Instance());
    dso::Put<int32_t>(request, dso::kItemCount, 0);
  }
  return 1;
}

}  // extern "C"
