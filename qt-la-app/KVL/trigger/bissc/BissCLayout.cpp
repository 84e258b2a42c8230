#include "trigger/bissc/BissCLayout.h"

#include <algorithm>
#include <cstring>

namespace BissCLayout {

uint16_t Count2us(int64_t sampleRate) {
  if (sampleRate <= 0) return 0;
  // 2 us x rate + 0.5, in whole numbers.
  return uint16_t(std::min<uint64_t>((uint64_t(sampleRate) * 2 + 500000) / 1000000, 65535));
}

}  // namespace BissCLayout

int PackBissCClause(const uint8_t* clause, uint8_t* out, int room) {
  using namespace BissCLayout;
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
