#pragma once
// The trigger command image the device's trigger engine is loaded with:
// a 48-byte frame (device trigger channel per protocol signal from byte 8),
// then an optional prefix, the packed clause and the protocol's bytes. Its
// length is fixed per trigger type; the image is zero-filled where nothing
// is written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trigger/record/PackClauseCommon.h"

class TrigCmdBlob {
 public:
  static constexpr int kChannelBytesOffset = 8;
  static constexpr int kHeaderSize = 48;
  static constexpr int kMaxChannelBytes = kHeaderSize - kChannelBytesOffset;
  static constexpr uint8_t kNotConnected = 255;

  TrigCmdBlob() = default;
  explicit TrigCmdBlob(int length) : m_bytes(length > 0 ? size_t(length) : 0, 0) {}

  int length() const { return int(m_bytes.size()); }
  bool isEmpty() const { return m_bytes.empty(); }
  uint8_t* data() { return m_bytes.data(); }
  const uint8_t* data() const { return m_bytes.data(); }
  uint8_t at(int i) const { return m_bytes.at(size_t(i)); }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

static_assert(TrigCmdBlob::kChannelBytesOffset + TrigCmdBlob::kMaxChannelBytes == TrigCmdBlob::kHeaderSize,
              "channel bytes end at the payload");
static_assert(TrigCmdBlob::kHeaderSize + kClausePayloadSize == 137, "protocol bytes start at 137");

// Device trigger channel of a logic-analyzer channel; 255 when the channel
// cannot be a trigger input.
int MapTrigHwChannel(int channel, bool remap, bool highRate);

// Zeroes an 88-byte clause section and builds a chain of n (1 or 2)
// sequential states, the last of which fires the trigger.
void InitSequentialClause(uint8_t* clauseSection, int n);

// Builds the image of a protocol-analyzer protocol (id = trigger-type index).
// Returns the length, 0 (and an empty image) for an unknown id. Condition
// records beyond the id's capacity are not written.
int BuildProtocolTrigBlob(TrigCmdBlob* out, int id, const uint8_t* channels, int channelCount,
                          const uint8_t* fixedBlock, const uint8_t* conditions, int conditionCount,
                          bool highRate, const uint8_t* prefix, bool sequential);

// Layout of one protocol-analyzer id, for callers that size their buffers.
struct ProtocolTrigLayout {
  int id;
  int channelBytes;
  int payload;
  int prefix;
  int fixedBlock;
  int recordSize;
  int capacity;
};
const ProtocolTrigLayout* FindProtocolTrigLayout(int id);
