#include "SafeSpiProtocol.h"

#include <cmath>
#include <cstring>

namespace {

const SafeSpiCrcSpec kCrcSpecs[4] = {
    {0x3, 3, 0b101, 31, 3, 2, 0},
    {0x3, 3, 0b111, 31, 5, 4, 2},
    {0x3, 3, 0b111, 26, 3, 2, 0},
    {0x2F, 8, 0xFF, 47, 8, 7, 0},
};

struct Layout {
  int frameBits;
  int inFrame;  // -1 any
  int fixed;    // -1 any
  int miso;
  int d;  // -1 any
  SafeSpiFieldSpec fields[12];
  int count;
};

const Layout kLayouts[] = {
    {48,
     0,
     1,
     0,
     -1,
     {{1, 47, 38}, {3, 37, 37}, {4, 36, 36}, {5, 35, 35}, {14, 34, 28}, {11, 27, 8}, {13, 7, 0}},
     7},
    {48, 0, 0, 0, -1, {{1, 47, 38}, {14, 37, 36}, {5, 35, 35}, {14, 34, 8}, {13, 7, 0}}, 5},
    {48,
     0,
     1,
     1,
     1,
     {{6, 47, 47},
      {2, 46, 37},
      {8, 36, 36},
      {9, 35, 35},
      {7, 34, 33},
      {10, 32, 29},
      {14, 28, 28},
      {12, 27, 8},
      {13, 7, 0}},
     9},
    {48,
     0,
     0,
     1,
     1,
     {{6, 47, 47}, {2, 46, 37}, {14, 36, 35}, {7, 34, 33}, {14, 32, 28}, {12, 27, 8}, {13, 7, 0}},
     7},
    {48,
     0,
     1,
     1,
     0,
     {{6, 47, 47},
      {2, 46, 37},
      {14, 36, 36},
      {9, 35, 35},
      {7, 34, 33},
      {14, 32, 28},
      {12, 27, 8},
      {13, 7, 0}},
     8},
    {48, 0, 0, 1, 0, {{6, 47, 47}, {2, 46, 37}, {14, 36, 8}, {13, 7, 0}}, 4},
    {32, 0, 1, 0, -1, {{1, 31, 22}, {3, 21, 21}, {4, 20, 20}, {5, 19, 19}, {11, 18, 3}, {13, 2, 0}}, 6},
    {32, 0, 0, 0, -1, {{1, 31, 22}, {14, 21, 20}, {5, 19, 19}, {14, 18, 3}, {13, 2, 0}}, 5},
    {32, 0, -1, 1, 1, {{6, 31, 31}, {2, 30, 21}, {7, 20, 20}, {12, 19, 4}, {7, 3, 3}, {13, 2, 0}}, 6},
    {32, 0, 1, 1, 0, {{6, 31, 31}, {2, 30, 21}, {14, 20, 20}, {12, 19, 4}, {14, 3, 3}, {13, 2, 0}}, 6},
    {32, 0, 0, 1, 0, {{6, 31, 31}, {2, 30, 21}, {14, 20, 3}, {13, 2, 0}}, 4},
    {32, 1, -1, 0, -1, {{1, 31, 27}, {14, 26, 5}, {13, 4, 2}, {14, 1, 0}}, 4},
    {32,
     1,
     -1,
     1,
     1,
     {{15, 31, 27}, {14, 26, 26}, {6, 25, 25}, {2, 24, 20}, {12, 19, 4}, {7, 3, 3}, {13, 2, 0}},
     7},
    {32, 1, -1, 1, 0, {{15, 31, 27}, {14, 26, 26}, {6, 25, 25}, {2, 24, 20}, {14, 19, 3}, {13, 2, 0}}, 6},
};

uint64_t Bits(uint64_t word, int msb, int lsb) {
  const int n = msb - lsb + 1;
  return (word >> lsb) & (n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1);
}

}  // namespace

const SafeSpiCrcSpec& SafeSpiCrcOf(int type) { return kCrcSpecs[type < 0 || type > 3 ? 0 : type]; }

uint32_t SafeSpiCrc(int type, uint64_t word) {
  const SafeSpiCrcSpec& spec = SafeSpiCrcOf(type);
  const uint32_t mask = (1u << spec.width) - 1;
  const int top = spec.width - 1;
  uint32_t r = 0;
  for (int i = spec.width - 1; i >= 0; --i) {
    const uint32_t feedback = ((r >> top) ^ (spec.seed >> i)) & 1u;
    r = ((r << 1) & mask) ^ (feedback ? spec.polynomial : 0u);
  }
  for (int i = spec.dataMsb; i >= spec.dataLsb; --i) {
    const uint32_t feedback = ((r >> top) ^ uint32_t(word >> i)) & 1u;
    r = ((r << 1) & mask) ^ (feedback ? spec.polynomial : 0u);
  }
  return r;
}

bool SafeSpiCrcMatches(int type, uint64_t word) {
  const SafeSpiCrcSpec& spec = SafeSpiCrcOf(type);
  return Bits(word, spec.checkMsb, spec.checkLsb) == SafeSpiCrc(type, word);
}

int SafeSpiFieldLayout(int frameBits, bool inFrame, bool fixedFrame, bool miso, bool dBit,
                       SafeSpiFieldSpec* out, int capacity) {
  if (frameBits == 48) inFrame = false;
  for (const Layout& l : kLayouts) {
    if (l.frameBits != frameBits || l.inFrame != int(inFrame) || l.miso != int(miso)) continue;
    if (l.fixed >= 0 && l.fixed != int(fixedFrame)) continue;
    if (l.d >= 0 && l.d != int(dBit)) continue;
    const int n = l.count < capacity ? l.count : capacity;
    for (int k = 0; k < n; ++k) out[k] = l.fields[k];
    return n;
  }
  return 0;
}

int SafeSpiFieldWidth(int kind, bool is48, bool inFrame) {
  switch (kind) {
    case kFieldTA:
    case kFieldSA:
      return inFrame ? 5 : 10;
    case kFieldDCnt:
      return 4;
    case kFieldDATAI:
    case kFieldDATAO:
      return is48 ? 20 : 16;
    case kFieldCRC:
      return is48 ? 8 : 3;
    default:
      return 1;
  }
}

std::string GroupHexPairs(const std::string& text) {
  if (text.size() < 3) return text;
  std::string grouped;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 2 == 0) grouped += ' ';
    grouped += text[i];
  }
  return grouped.size() > 63 ? text : grouped;
}

void SafeSpiHistogram::Clear() {
  std::memset(sum, 0, sizeof sum);
  std::memset(count, 0, sizeof count);
}

void LogHistogramAdd(SafeSpiHistogram& h, double d) {
  if (d <= 0) return;
  int bin = 0;
  if (d >= 1) {
    const double b = std::log(d) / std::log(1.01);
    bin = b >= SafeSpiHistogram::kBins - 1 ? SafeSpiHistogram::kBins - 1 : int(b);
  }
  h.sum[bin] += d;
  h.count[bin] += 1;
}

namespace {

double ModeWithTolerance(const SafeSpiHistogram& h, double* tolerance) {
  int best = -1;
  for (int k = 0; k < SafeSpiHistogram::kBins; ++k)
    if (h.count[k] > 0 && (best < 0 || h.count[k] > h.count[best])) best = k;
  if (best < 0) return 0;
  const double m = h.sum[best] / double(h.count[best]);
  const double tol = 0.05 * m + 1;
  double sum = 0;
  int64_t count = 0;
  for (int k = 0; k < SafeSpiHistogram::kBins; ++k) {
    if (h.count[k] == 0) continue;
    if (std::fabs(h.sum[k] / double(h.count[k]) - m) <= tol) {
      sum += h.sum[k];
      count += h.count[k];
    }
  }
  if (tolerance) *tolerance = tol;
  return count ? sum / double(count) : 0;
}

}  // namespace

double HistogramMode(const SafeSpiHistogram& h) { return ModeWithTolerance(h, nullptr); }

double EstimateSckPeriod(const SafeSpiHistogram& period, const SafeSpiHistogram& active, uint32_t* flags) {
  *flags = 0;
  const double p = HistogramMode(period);
  if (p <= 0) return 0;
  const double tol = 0.05 * p + 1;
  for (int k = 0; k < SafeSpiHistogram::kBins; ++k) {
    if (period.count[k] == 0) continue;
    const double mean = period.sum[k] / double(period.count[k]);
    if (std::fabs(mean - p) <= tol) continue;
    *flags |= mean >= 1.5 * p ? (1u << 18) : (1u << 19);
  }
  const double q = HistogramMode(active);
  if (q > 0) {
    const double tq = 0.05 * q + 1;
    for (int k = 0; k < SafeSpiHistogram::kBins; ++k)
      if (active.count[k] && std::fabs(active.sum[k] / double(active.count[k]) - q) > tq) *flags |= 1u << 19;
  }
  if (*flags & (1u << 19)) *flags &= ~(1u << 18);
  return p;
}

std::vector<std::string> SplitReportParts(const std::string& text, size_t most) {
  std::vector<std::string> parts;
  if (text.empty() || most == 0) return parts;
  size_t at = 0;
  while (parts.size() + 1 < most) {
    const size_t sep = text.find(" / ", at);
    if (sep == std::string::npos) break;
    parts.push_back(text.substr(at, sep - at));
    at = sep + 3;
  }
  parts.push_back(text.substr(at));
  return parts;
}
