#include "eSPISettings.h"

#include <algorithm>

namespace espi {

void WriteDefaults(_PLUGINCFG* cfg) {
  SetPinOptions(cfg, 0);
  SetDisplayOptions(cfg, 0);
  SetColourIndexes(cfg, 0);
  for (int i = 0; i < kSignalCount; ++i) Slots(cfg)[i] = i;
  SetColourIndexes(cfg, 0x76543210u);
  cfg->channelsInUse = 6;
  SetDisplayOptions(cfg, (50u << kDispTshslShift) | (15u << kDispTclqvShift));
  SetPinOptions(cfg, kPinGlitch);
  cfg->dialogResult = 1;
}

int64_t NanosecondsToSamples(int ns, int64_t psPerSample) {
  if (psPerSample <= 0 || ns <= 0) return 0;
  const int64_t ps = int64_t(ns) * 1000;
  return (ps + psPerSample - 1) / psPerSample;
}

void TimingForClock(double hz, int* tclqvNs, int* tshslNs) {
  struct Class {
    double hz;
    int tclqv;
    int tshsl;
  };
  static const Class classes[] = {{6.6e7, 6, 15}, {5e7, 8, 20}, {3.3e7, 10, 30}, {2.5e7, 15, 40}};
  for (const Class& c : classes) {
    if (hz >= c.hz) {
      *tclqvNs = c.tclqv;
      *tshslNs = c.tshsl;
      return;
    }
  }
  *tclqvNs = 20;
  *tshslNs = 50;
}

eSPIDecodeSettings ReadDecodeSettings(const _PLUGINCFG* cfg) {
  eSPIDecodeSettings s;
  const uint32_t pin = PinOptions(cfg);
  const uint32_t display = DisplayOptions(cfg);
  // Range indexes beyond the seven time positions fall back to the buffer.
  const int startIndex = int(display & 0xF);
  const int endIndex = int((display >> 4) & 0xF);
  s.rangeStart = startIndex != 0 && startIndex < 7 ? cfg->rangePoints[startIndex] : 1;
  s.rangeEnd = endIndex != 0 && endIndex < 7 ? cfg->rangePoints[endIndex] : cfg->rangePoints[0];
  if (s.rangeStart > s.rangeEnd) std::swap(s.rangeStart, s.rangeEnd);
  for (int i = 0; i < 7; ++i) s.channel[i] = Slots(cfg)[i];
  s.alertPin = (pin & kPinAlert) != 0;
  s.channel[kReset] = s.alertPin ? Slots(cfg)[kReset] : Slots(cfg)[kAlert];
  s.resetPin = (display & kDispReset) != 0;
  s.csActiveHigh = (display & kDispCsActiveHigh) != 0;
  s.risingResponse = (display & kDispRisingResponse) != 0;
  s.glitchFilter = (pin & kPinGlitch) != 0;
  s.autoTiming = (display & kDispAutoTiming) != 0;
  s.dataLines = 1 << ((pin >> kPinIoModeShift) & 3);
  s.alertMode = (pin & kPinAlertMode) ? 1 : 0;
  s.psPerSample = cfg->sampleRate > 0 ? int64_t(1000000000000LL / cfg->sampleRate) : 0;
  int tclqv = int((display >> kDispTclqvShift) & 0xFF);
  int tshsl = int((display >> kDispTshslShift) & 0xFF);
  if (s.autoTiming) {
    tclqv = 20;
    tshsl = 50;
  }
  s.tclqvSamples = s.risingResponse ? 0 : NanosecondsToSamples(tclqv, s.psPerSample);
  s.tshslSamples = NanosecondsToSamples(tshsl, s.psPerSample);
  return s;
}

const int32_t* ReportColumnWidths(bool raw) {
  static const int32_t decoded[18] = {175, 175, 35, 40, 70, 30, 30, 30,  30,
                                      30,  30,  30, 30, 70, 80, 50, 250, 0};
  static const int32_t rawBytes[18] = {70, 70, 70, 70, 70, 70, 70, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return raw ? rawBytes : decoded;
}

}  // namespace espi
