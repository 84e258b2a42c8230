#include "trigger/dpaux/DpAuxLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DpAuxLayout {

namespace {

uint16_t Saturate16(uint64_t v) { return uint16_t(std::min<uint64_t>(v, 65535)); }

}  // namespace

uint32_t HalfBitRateFromText(const QString& kHz) {
  bool ok = false;
  const double v = kHz.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || v <= 0) return 0;
  const double rate = v * 2000.0;
  if (rate >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(rate);
}

QString DataRateText(uint32_t halfBitRate) {
  if (halfBitRate == 0) return "1000";
  return QString("%1").arg(double(halfBitRate) / 2000.0);
}

uint16_t HalfBitCount(int64_t sampleRate, uint32_t halfBitRate) {
  if (sampleRate <= 0 || halfBitRate == 0) return 0;
  const uint64_t r = uint64_t(sampleRate), h = halfBitRate;
  return Saturate16((2 * r + h) / (2 * h));
}

uint16_t QuarterBitCount(int64_t sampleRate, uint32_t halfBitRate) {
  if (sampleRate <= 0 || halfBitRate == 0) return 0;
  const uint64_t r = uint64_t(sampleRate), h = halfBitRate;
  return Saturate16((r + h) / (2 * h));
}

uint16_t TimeoutCount(int64_t sampleRate) {
  if (sampleRate <= 0) return 0;
  return Saturate16(uint64_t(sampleRate) * 400 / 1000000 / 256);
}

void WriteCounts(uint8_t* r, int64_t sampleRate, uint32_t halfBitRate) {
  LeBytes::Put16(r + kHalfBitCount, HalfBitCount(sampleRate, halfBitRate));
  LeBytes::Put16(r + kQuarterBitCount, QuarterBitCount(sampleRate, halfBitRate));
  LeBytes::Put16(r + kTimeoutCount, TimeoutCount(sampleRate));
}

}  // namespace DpAuxLayout

int PackDpAuxClause(const uint8_t* clause, uint8_t* out, int room) {
  using namespace DpAuxLayout;
  const int n = PackClauseCommon(clause, out, false);
  const uint8_t* record = clause - LaTrigRecord::kClauseOffset;
  auto copy = [&](int at, int from, int length) {
    const int fits = std::max(0, std::min(length, room - at));
    if (fits > 0) std::memcpy(out + at, record + from, size_t(fits));
  };
  copy(n, kSentBegin, kSentOptions);
  copy(n + kSentOptions, kConditions, kConditionCount * kConditionSize);
  return n + kSentOptions + kConditionCount * kConditionSize;
}
