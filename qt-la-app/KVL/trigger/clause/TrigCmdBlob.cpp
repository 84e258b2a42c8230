#include "trigger/clause/TrigCmdBlob.h"

#include <algorithm>
#include <cstring>

#include "trigger/record/LaTrigRecord.h"

namespace {

const ProtocolTrigLayout kLayouts[] = {
    {9, 2, 259, 0, 26, 18, 8},   {27, 2, 259, 0, 26, 18, 8},      {28, 2, 259, 0, 26, 18, 8},
    {32, 2, 259, 0, 26, 18, 8},  {17, 40, 484, 0, 107, 36, 8},    {18, 40, 428, 0, 75, 33, 8},
    {19, 40, 631, 0, 47, 62, 7}, {21, 12, 468, 0, 3, 47, 8},      {22, 18, 536, 0, 7, 55, 8},
    {24, 4, 168, 0, 15, 8, 8},   {30, 3, 416, 0, 7, 40, 8},       {35, 2, 300, 0, 3, 26, 8},
    {36, 3, 168, 0, 7, 9, 8},    {37, 40, 1608, 16, 19, 140, 10}, {39, 40, 480, 0, 7, 48, 8},
    {40, 40, 544, 16, 7, 56, 7}, {46, 40, 960, 20, 7, 107, 7},    {47, 20, 360, 0, 7, 33, 8},
    {48, 1, 516, 0, 11, 52, 8},  {49, 2, 456, 0, 23, 43, 8},      {50, 2, 456, 0, 23, 43, 8},
    {52, 4, 544, 16, 3, 36, 12}, {54, 40, 652, 16, 19, 84, 6},    {55, 40, 652, 16, 19, 84, 6},
};

void SetStateWord(uint8_t* entry, uint16_t word) { LeBytes::Put16(entry + 1, word); }

}  // namespace

int MapTrigHwChannel(int channel, bool remap, bool highRate) {
  if (!remap) return channel;
  if (highRate) return channel < 4 ? 255 : channel - 4;
  if (channel < 32) return channel;
  if (channel < 36) return 255;
  return channel - 4;
}

const ProtocolTrigLayout* FindProtocolTrigLayout(int id) {
  for (const ProtocolTrigLayout& l : kLayouts)
    if (l.id == id) return &l;
  return nullptr;
}

void InitSequentialClause(uint8_t* c, int n) {
  std::memset(c, 0, LaTrigRecord::kClauseSize);
  c[3] = 1;  // start state 0
  uint8_t* s0 = c + LaTrigRecord::kClauseStateEntries;
  uint8_t* s1 = s0 + LaTrigRecord::kStateEntrySize;
  if (n <= 1) {
    s0[0] = 0x01;
    SetStateWord(s0, 0x0200);
    s0[6] = 1;
    return;
  }
  s0[0] = 0x01;
  SetStateWord(s0, uint16_t(2 << 4));  // next state 1
  s0[6] = 1;
  s1[0] = 0x02;
  SetStateWord(s1, 0x0200);
  s1[6] = 1;
  // Second condition: while waiting in state 1, a repeat of state 0's
  // condition keeps the machine in state 1.
  s1[3] = s0[0];
  const uint16_t w0 = LeBytes::Get16(s0 + 1);
  LeBytes::Put16(s1 + 4, uint16_t((w0 & 0x0100) | (2 << 4)));
}

int BuildProtocolTrigBlob(TrigCmdBlob* out, int id, const uint8_t* channels, int channelCount,
                          const uint8_t* fixedBlock, const uint8_t* conditions, int conditionCount,
                          bool highRate, const uint8_t* prefix, bool sequential) {
  const ProtocolTrigLayout* l = FindProtocolTrigLayout(id);
  if (!out) return 0;
  if (!l) {
    *out = TrigCmdBlob();
    return 0;
  }
  const int length = TrigCmdBlob::kHeaderSize + l->payload;
  TrigCmdBlob blob(length);
  uint8_t* p = blob.data();

  if (!channels) channelCount = 0;
  for (int g = 0; g < l->channelBytes; ++g)
    p[TrigCmdBlob::kChannelBytesOffset + g] = g < channelCount
                                                  ? uint8_t(MapTrigHwChannel(channels[g], true, highRate))
                                                  : TrigCmdBlob::kNotConnected;

  const int records = conditions ? std::clamp(conditionCount, 0, l->capacity) : 0;
  uint8_t clause[LaTrigRecord::kClauseSize] = {};
  if (records > 0) {
    if (sequential) {
      InitSequentialClause(clause, records);
    } else {
      clause[3] = 1;
      uint8_t* s0 = clause + LaTrigRecord::kClauseStateEntries;
      s0[0] = uint8_t((1u << std::min(records, 8)) - 1);
      SetStateWord(s0, 0x0200);
      s0[6] = 1;
    }
  }

  uint8_t* w = p + TrigCmdBlob::kHeaderSize;
  if (l->prefix > 0 && prefix) std::memcpy(w, prefix, size_t(l->prefix));
  w += l->prefix;
  w += PackClauseCommon(clause, w, false);
  if (fixedBlock) std::memcpy(w, fixedBlock, size_t(l->fixedBlock));
  w += l->fixedBlock;
  if (records > 0) std::memcpy(w, conditions, size_t(records) * size_t(l->recordSize));

  *out = std::move(blob);
  return length;
}
