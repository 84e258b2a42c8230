#include "trigger/xbaset1s/XBaseT1SLayout.h"

#include <algorithm>
#include <cstring>

namespace XBaseT1SLayout {

int64_t TickPs(uint64_t sampleRate) {
  if (sampleRate == 0) return 0;
  if (sampleRate >= 250000000u) return 4000;
  return int64_t(1000000000000ull / sampleRate);
}

uint8_t NsToCount(int ns, int64_t tickPs) {
  if (tickPs <= 0 || ns <= 0) return 0;
  return uint8_t(int64_t(ns) * 1000 / tickPs);
}

uint8_t Count100ns(int64_t tickPs) { return tickPs > 0 ? uint8_t(100000 / tickPs) : 0; }

int CountToNs(uint8_t count, int64_t tickPs) {
  if (tickPs <= 0) return -1;
  // The shortest time that counts to the same number again, so that a
  // stored page saved again keeps its counts.
  return int((int64_t(count) * tickPs + 999) / 1000);
}

void WritePositions(uint8_t* r, int firstNs, int secondNs, uint64_t sampleRate) {
  const int64_t tick = TickPs(sampleRate);
  r[kFirstPosition] = NsToCount(firstNs, tick);
  r[kSecondPosition] = NsToCount(secondNs, tick);
  r[k100ns] = Count100ns(tick);
  r[kSecondPlusOne] = uint8_t(r[kSecondPosition] + 1);
}

}  // namespace XBaseT1SLayout

int PackXBaseT1SClause(const uint8_t* clause, uint8_t* out, int room) {
  using namespace XBaseT1SLayout;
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
