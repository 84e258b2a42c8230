#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "PSResponseHeader.h"

// Reads the responses and events of axis 0x80 as one byte stream, whatever
// the packet boundaries: "PXRE", the 16-byte header, the body (handed on in
// pieces, the final one flagged last) and padding to a 4-byte boundary. An
// empty body is reported once with last set.
namespace zqpkt {

class PsStreamReader {
 public:
  using Listener =
      std::function<void(const PSResponseHeader&, const uint8_t* data, size_t length, bool last)>;

  void setListener(Listener listener) { listener_ = std::move(listener); }
  void feed(const uint8_t* data, size_t length);
  void reset();

 private:
  enum { kMagic = 0, kHeader = 1, kBody = 2, kPadding = 3 };
  int state_ = kMagic;
  int matched_ = 0;
  uint8_t headerBytes_[16] = {};
  size_t headerCount_ = 0;
  PSResponseHeader header_;
  size_t bodyRemaining_ = 0;
  size_t paddingRemaining_ = 0;
  Listener listener_;
};

}  // namespace zqpkt
