#include "ethernet/dissect/H264Sps.h"

#include <cstddef>
#include <vector>

namespace {

// Most-significant-bit-first reader over an RBSP; any read past the end or
// an Exp-Golomb code with more than 30 leading zeros marks it failed.
class SpsBitReader {
 public:
  explicit SpsBitReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool failed() const { return failed_; }

  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }

  uint32_t Bit() {
    if (failed_ || position_ >= bytes_.size() * 8) {
      failed_ = true;
      return 0;
    }
    const uint32_t bit = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1;
    ++position_;
    return bit;
  }

  uint32_t Ue() {
    int zeros = 0;
    while (!failed_ && Bit() == 0) {
      if (++zeros > 30) {
        failed_ = true;
        return 0;
      }
    }
    if (failed_) return 0;
    return ((1u << zeros) - 1) + Bits(zeros);
  }

  int32_t Se() {
    const uint32_t k = Ue();
    return (k & 1) ? int32_t((k + 1) / 2) : -int32_t(k / 2);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

void SkipScalingList(SpsBitReader& reader, int size) {
  int last = 8, next = 8;
  for (int j = 0; j < size && !reader.failed(); ++j) {
    if (next != 0) {
      const int delta = reader.Se();
      next = (last + delta + 256) % 256;
    }
    if (next != 0) last = next;
  }
}

bool IsHighProfile(uint32_t profile) {
  switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool H264SpsPictureSize(const uint8_t* nal, int length, uint16_t& width, uint16_t& height) {
  if (!nal || length < 5) return false;
  std::vector<uint8_t> rbsp;
  rbsp.reserve(size_t(length));
  int zeros = 0;
  for (int i = 1; i < length; ++i) {
    const uint8_t b = nal[i];
    if (zeros >= 2 && b == 0x03) {
      zeros = 0;
      continue;
    }
    zeros = (b == 0) ? zeros + 1 : 0;
    rbsp.push_back(b);
  }
  SpsBitReader r(rbsp);
  const uint32_t profile = r.Bits(8);
  r.Bits(8);
  r.Bits(8);
  r.Ue();
  uint32_t chroma_format = 1;
  uint32_t separate_planes = 0;
  if (IsHighProfile(profile)) {
    chroma_format = r.Ue();
    if (chroma_format == 3) separate_planes = r.Bit();
    r.Ue();
    r.Ue();
    r.Bit();
    if (r.Bit()) {
      const int lists = chroma_format == 3 ? 12 : 8;
      for (int i = 0; i < lists && !r.failed(); ++i)
        if (r.Bit()) SkipScalingList(r, i < 6 ? 16 : 64);
    }
  }
  r.Ue();
  const uint32_t poc_type = r.Ue();
  if (poc_type == 0) {
    r.Ue();
  } else if (poc_type == 1) {
    r.Bit();
    r.Se();
    r.Se();
    const uint32_t cycle = r.Ue();
    for (uint32_t i = 0; i < cycle && i < 256 && !r.failed(); ++i) r.Se();
  }
  r.Ue();
  r.Bit();
  const uint64_t width_mbs = uint64_t(r.Ue()) + 1;
  const uint64_t height_units = uint64_t(r.Ue()) + 1;
  const uint32_t frame_mbs_only = r.Bit();
  if (!frame_mbs_only) r.Bit();
  r.Bit();
  uint64_t left = 0, right = 0, top = 0, bottom = 0;
  if (r.Bit()) {
    left = r.Ue();
    right = r.Ue();
    top = r.Ue();
    bottom = r.Ue();
  }
  if (r.failed()) return false;
  const bool plain_chroma = separate_planes == 0;
  const int64_t crop_x = (plain_chroma && (chroma_format == 1 || chroma_format == 2)) ? 2 : 1;
  const int64_t crop_y = ((plain_chroma && chroma_format == 1) ? 2 : 1) * (2 - int64_t(frame_mbs_only));
  const int64_t w = int64_t(width_mbs) * 16 - crop_x * int64_t(left + right);
  const int64_t h =
      (2 - int64_t(frame_mbs_only)) * int64_t(height_units) * 16 - crop_y * int64_t(top + bottom);
  if (w < 16 || w > 16384 || h < 16 || h > 16384) return false;
  width = uint16_t(w);
  height = uint16_t(h);
  return true;
}
