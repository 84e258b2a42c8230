#include "PsStreamReader.h"

#include <algorithm>
#include <cstring>

#include "PacketFormat.h"

namespace zqpkt {
namespace {

constexpr uint8_t kMagicBytes[4] = {'P', 'X', 'R', 'E'};

}  // namespace

void PsStreamReader::reset() {
  state_ = kMagic;
  matched_ = 0;
  headerCount_ = 0;
  header_ = PSResponseHeader();
  bodyRemaining_ = paddingRemaining_ = 0;
}

void PsStreamReader::feed(const uint8_t* data, size_t length) {
  size_t position = 0;
  while (position < length) {
    switch (state_) {
      case kMagic: {
        const uint8_t byte = data[position++];
        if (byte == kMagicBytes[matched_])
          ++matched_;
        else
          matched_ = byte == 'P' ? 1 : 0;
        if (matched_ == 4) {
          matched_ = 0;
          headerCount_ = 0;
          state_ = kHeader;
        }
        break;
      }
      case kHeader: {
        const size_t n = std::min(sizeof(headerBytes_) - headerCount_, length - position);
        std::memcpy(headerBytes_ + headerCount_, data + position, n);
        headerCount_ += n;
        position += n;
        if (headerCount_ < sizeof(headerBytes_)) break;
        header_.cmdId = getLe32(headerBytes_);
        header_.length = getLe32(headerBytes_ + 4);
        header_.serial = getLe32(headerBytes_ + 8);
        header_.status = getLe32(headerBytes_ + 12);
        bodyRemaining_ = header_.length;
        paddingRemaining_ = (4 - header_.length % 4) % 4;
        if (bodyRemaining_ > 0) {
          state_ = kBody;
        } else {
          state_ = kMagic;
          if (listener_) listener_(header_, data + position, 0, true);
        }
        break;
      }
      case kBody: {
        const size_t n = std::min(bodyRemaining_, length - position);
        bodyRemaining_ -= n;
        if (listener_) listener_(header_, data + position, n, bodyRemaining_ == 0);
        position += n;
        if (bodyRemaining_ == 0) state_ = paddingRemaining_ > 0 ? kPadding : kMagic;
        break;
      }
      default: {
        const size_t n = std::min(paddingRemaining_, length - position);
        paddingRemaining_ -= n;
        position += n;
        if (paddingRemaining_ == 0) state_ = kMagic;
        break;
      }
    }
  }
}

}  // namespace zqpkt
