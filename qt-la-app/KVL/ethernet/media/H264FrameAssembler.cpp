#include "ethernet/media/H264FrameAssembler.h"

namespace {

const char kStartCode[4] = {0, 0, 0, 1};

}  // namespace

bool H264FrameAssembler::Push(const QByteArray& payload, bool marker, int sequence, QByteArray& frame,
                              int32_t& dropped) {
  if (last_sequence_ >= 0 && sequence != (last_sequence_ + 1) % 256) damaged_ = true;
  last_sequence_ = sequence;
  const auto* p = reinterpret_cast<const uint8_t*>(payload.constData());
  const int n = payload.size();
  if (n > 0) {
    const int t = p[0] & 0x1F;
    if (t >= 1 && t <= 23) {
      bytes_.append(kStartCode, 4);
      bytes_.append(payload);
    } else if (t == 24) {
      if (n >= 3) {
        int position = 1;
        do {
          const int size = p[position] << 8 | p[position + 1];
          position += 2;
          if (size == 0 || position + size > n) {
            damaged_ = true;
            break;
          }
          bytes_.append(kStartCode, 4);
          bytes_.append(payload.constData() + position, size);
          position += size;
        } while (n - position >= 2);
      }
    } else if (t == 28) {
      if (n < 2) {
        damaged_ = true;
      } else {
        const bool start = p[1] & 0x80, end = p[1] & 0x40;
        if (start) {
          if (in_fu_) damaged_ = true;
          bytes_.append(kStartCode, 4);
          bytes_.append(char((p[0] & 0xE0) | (p[1] & 0x1F)));
          in_fu_ = true;
          bytes_.append(payload.constData() + 2, n - 2);
          if (end) in_fu_ = false;
        } else if (!in_fu_) {
          damaged_ = true;
        } else {
          bytes_.append(payload.constData() + 2, n - 2);
          if (end) in_fu_ = false;
        }
      }
    } else {
      damaged_ = true;
    }
  }
  if (!marker) return false;
  bool complete = false;
  if (!bytes_.isEmpty() && !in_fu_ && !damaged_) {
    frame = bytes_;
    complete = true;
  } else if (!bytes_.isEmpty() || in_fu_ || damaged_) {
    ++dropped;
  }
  bytes_.clear();
  in_fu_ = false;
  damaged_ = false;
  return complete;
}
