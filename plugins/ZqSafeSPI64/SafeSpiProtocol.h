#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The SafeSPI frame: field layouts, check words and item codes, and the
// logarithmic histograms of the clock estimate.

// Field kinds of an item code (bits 26-29).
enum SafeSpiField : int {
  kFieldTA = 1,
  kFieldSA = 2,
  kFieldRW = 3,
  kFieldCAP = 4,
  kFieldFrTyp = 5,
  kFieldD = 6,
  kFieldStatus = 7,
  kFieldIDS = 8,
  kFieldCE = 9,
  kFieldDCnt = 10,
  kFieldDATAI = 11,
  kFieldDATAO = 12,
  kFieldCRC = 13,
  kFieldFree = 14,
  kFieldHiZ = 15,
};

// Info kinds (bits 20-23 of a code with field kind 0).
enum SafeSpiInfo : int {
  kInfoHeader = 0,
  kInfoSckRate = 1,
  kInfoPreviousRequest = 2,
  kInfoMosiCheck = 3,
  kInfoAnswer = 4,
  kInfoTimingWorst = 5,
  kInfoTimingCount = 6,
  kInfoTimingPosLow = 7,
  kInfoTimingPosHigh = 8,
};

constexpr uint32_t kSafeSpiEnd = 0xFFFFFFFFu;
constexpr uint32_t kSafeSpiUnknown = 0xFFFFFFFEu;
constexpr uint32_t kSafeSpi48Bit = 1u << 24;
constexpr uint32_t kSafeSpiMiso = 1u << 25;
constexpr uint32_t kSafeSpiInFrame = 1u << 30;
constexpr uint32_t kSafeSpiError = 1u << 31;

inline int SafeSpiFieldKind(uint32_t code) { return int((code >> 26) & 0xF); }
inline int SafeSpiInfoKind(uint32_t code) { return int((code >> 20) & 0xF); }

struct SafeSpiFieldSpec {
  int kind;
  int msb;
  int lsb;
};

struct SafeSpiCrcSpec {
  uint32_t polynomial;
  int width;
  uint32_t seed;
  int dataMsb;
  int dataLsb;
  int checkMsb;
  int checkLsb;
};

// Types: 0 32-bit out-of-frame, 1 in-frame MOSI, 2 in-frame MISO, 3 48-bit.
const SafeSpiCrcSpec& SafeSpiCrcOf(int type);
// The check word of a type: its register over the word's data bits.
uint32_t SafeSpiCrc(int type, uint64_t word);
bool SafeSpiCrcMatches(int type, uint64_t word);

// The fields of one line of a frame, most significant first; the count.
int SafeSpiFieldLayout(int frameBits, bool inFrame, bool fixedFrame, bool miso, bool dBit,
                       SafeSpiFieldSpec* out, int capacity);
// The display width of a field kind.
int SafeSpiFieldWidth(int kind, bool is48, bool inFrame);

// "12345" -> "1 23 45": a blank before every second character from the
// right, when the text has 3 or more characters and the result fits 63.
std::string GroupHexPairs(const std::string& text);

// A report text split at each " / " into at most `most` parts, the last
// keeping the rest; none for an empty text.
std::vector<std::string> SplitReportParts(const std::string& text, size_t most);

struct SafeSpiHistogram {
  static constexpr int kBins = 2400;
  double sum[kBins];
  int64_t count[kBins];
  void Clear();
};
void LogHistogramAdd(SafeSpiHistogram& h, double duration);
double HistogramMode(const SafeSpiHistogram& h);
// The SCK period in samples (0: not detected) and the flag bits 18
// ("pauses within frames") and 19 ("not steady") of the rate item.
double EstimateSckPeriod(const SafeSpiHistogram& period, const SafeSpiHistogram& active, uint32_t* flags);
