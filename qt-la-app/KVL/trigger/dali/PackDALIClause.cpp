#include "trigger/dali/PackDALIClause.h"

#include <algorithm>
#include <cstring>

#include "trigger/dali/DaliTriggerLayout.h"

using namespace DaliTriggerLayout;

int PackDALIClause(const uint8_t* clauseSection, uint8_t* out, int room) {
  if (!clauseSection || !out || room <= 0) return 0;
  int written = 0;
  if (room >= kClausePayloadSize) {
    written = PackClauseCommon(clauseSection, out, false);
  } else {
    uint8_t payload[kClausePayloadSize];
    PackClauseCommon(clauseSection, payload, false);
    std::memcpy(out, payload, size_t(room));
    return room;
  }
  const uint8_t* sent = clauseSection + (kSentBegin - LaTrigRecord::kClauseOffset);
  const int n = std::min(kSentLength, room - written);
  std::memcpy(out + written, sent, size_t(n));
  return written + n;
}
