#pragma once
// The trigger command image of the level trigger kinds, built from the
// trigger record alone: the reset forms of the free-run and manual kinds,
// the image length per kind and the channels a level block triggers on.
// No dialog is needed to build or send an image; the level-trigger pages
// edit the same block.
#include <QList>
#include <cstdint>

struct LaTrigBlock;

namespace LevelTriggerImage {

constexpr int kLevelImageSize = 1180;
constexpr int kTimeoutImageSize = 304;

// The image of the free-run kind, or with manual the manual kind (its final
// level word 0: the analyzer waits for the user's trigger).
void Reset(uint8_t* image, bool manual);
// Bytes sent for a level kind: the timeout kind (6) sends the head of the
// block only.
int Length(int kind);
// Channels (0..127) with an enable or edge bit in any level.
QList<int> TriggerChannels(const LaTrigBlock& block);

}  // namespace LevelTriggerImage
