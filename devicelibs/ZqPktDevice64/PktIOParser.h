#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Splits the bytes of successive bulk reads into axis packets and hands
// each piece to the handler of its axis. The stream has no framing check of
// its own: after a reset (or at start) the parser finds its step at three
// consecutive resync words when the first buffer is large enough to hold a
// search, else it takes the first byte as a header. A packet may be split
// over any number of reads, at any byte; only its final piece is flagged
// last.
namespace zqpkt {

class PktIOParser {
 public:
  using Handler = std::function<void(uint8_t axis, const uint8_t* data, size_t length, bool last)>;
  using NameProvider = std::function<std::string()>;

  // Buffers shorter than this are parsed from their first byte when the
  // parser is out of step.
  static constexpr size_t kResyncMinimum = 1024;

  void setHandler(uint8_t axis, Handler handler) { handlers_[axis] = std::move(handler); }
  void setNameProvider(NameProvider provider) { nameProvider_ = std::move(provider); }

  // False only for null data with a non-zero length.
  bool ParsePktIO(const uint8_t* data, size_t length);
  void reset();
  bool inStep() const { return remaining_ >= 0; }

 private:
  void startPacket(const uint8_t* header);

  Handler handlers_[256];
  NameProvider nameProvider_;
  std::string dumpName_;
  uint8_t axis_ = 0;
  uint16_t packetWords_ = 0;
  int32_t remaining_ = -1;
  uint8_t carry_[4] = {};
  int carried_ = 0;
};

}  // namespace zqpkt
