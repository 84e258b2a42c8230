#pragma once
// Condition of one channel in one trigger level; the number also indexes
// the glyph column of TrigSprite and the state menu.
enum ChannelTrigState : int {
  ChTrigLow = 0,
  ChTrigHigh = 1,
  ChTrigAny = 2,
  ChTrigRising = 3,
  ChTrigFalling = 4,
  ChTrigEither = 5,
};

inline bool IsEdgeTrigState(int s) { return s == ChTrigRising || s == ChTrigFalling || s == ChTrigEither; }
