#pragma once

#include <QtGlobal>

#include <vector>

// The device trigger program a protocol module builds for a capture: the
// trigger image of the module's trigger kind, built from its settings.
// Owned by the module's settings object; each build replaces the last.
class PATrigProgram {
 public:
  explicit PATrigProgram(int triggerKind) : triggerKind_(triggerKind) {}

  // Builds the image (channels: the device trigger channel per protocol
  // signal; fixedBlock and conditions: the kind's protocol bytes) and
  // copies it into dst when it fits in dstCapacity bytes. The image's
  // length; 0 for an unknown kind or a dst too small.
  int Build(quint8* dst, int dstCapacity, const quint8* channels, int channelCount, const quint8* fixedBlock,
            const quint8* conditions, int conditionCount, bool highRate);
  // The same with a state table in front of the clause; sequential chains
  // the states (the eMMC form).
  int BuildWithStates(quint8* dst, int dstCapacity, const quint8* channels, int channelCount,
                      const quint8* fixedBlock, const quint8* conditions, const quint8* states,
                      int conditionCount, bool highRate, bool sequential = false);

  int triggerKind() const { return triggerKind_; }
  const std::vector<quint8>& image() const { return image_; }

 private:
  int triggerKind_;
  std::vector<quint8> image_;
};
