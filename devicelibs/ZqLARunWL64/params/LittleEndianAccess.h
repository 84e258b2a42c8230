#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zqparams {

// Little-endian field access for byte images and views of caller buffers.
// Derived supplies Bytes(); a field is named by its byte offset, so a
// layout lives in its block's own header and never in a packed struct.
// Offsets are constants of the layouts; run-time indexes are bounded by the
// callers before they become offsets.
template <typename Derived>
class LittleEndianAccess {
 public:
  uint8_t U8(std::size_t at) const { return Bytes()[at]; }
  uint16_t U16(std::size_t at) const { return static_cast<uint16_t>(Bytes()[at] | (Bytes()[at + 1] << 8)); }
  uint32_t U32(std::size_t at) const {
    return static_cast<uint32_t>(U16(at)) | (static_cast<uint32_t>(U16(at + 2)) << 16);
  }
  uint64_t U64(std::size_t at) const {
    return static_cast<uint64_t>(U32(at)) | (static_cast<uint64_t>(U32(at + 4)) << 32);
  }
  int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(std::size_t at) const {
    const uint32_t raw = U32(at);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }

  void SetU8(std::size_t at, uint8_t value) { Bytes()[at] = value; }
  void SetU16(std::size_t at, uint16_t value) {
    Bytes()[at] = static_cast<uint8_t>(value);
    Bytes()[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  void SetU32(std::size_t at, uint32_t value) {
    SetU16(at, static_cast<uint16_t>(value));
    SetU16(at + 2, static_cast<uint16_t>(value >> 16));
  }
  void SetU64(std::size_t at, uint64_t value) {
    SetU32(at, static_cast<uint32_t>(value));
    SetU32(at + 4, static_cast<uint32_t>(value >> 32));
  }
  void SetI32(std::size_t at, int32_t value) { SetU32(at, static_cast<uint32_t>(value)); }
  void SetF32(std::size_t at, float value) {
    uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    SetU32(at, raw);
  }

  // Bit `bit` of the byte at `at`.
  bool Bit(std::size_t at, int bit) const { return (Bytes()[at] >> bit) & 1u; }
  void SetBit(std::size_t at, int bit, bool on) {
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    Bytes()[at] = static_cast<uint8_t>(on ? (Bytes()[at] | mask) : (Bytes()[at] & ~mask));
  }
  // Replaces the bits of `mask` in the u8/u16/u32 at `at` by those of `value`.
  void SetU8Bits(std::size_t at, uint8_t mask, uint8_t value) {
    Bytes()[at] = static_cast<uint8_t>((Bytes()[at] & ~mask) | (value & mask));
  }
  void SetU16Bits(std::size_t at, uint16_t mask, uint16_t value) {
    SetU16(at, static_cast<uint16_t>((U16(at) & ~mask) | (value & mask)));
  }
  void SetU32Bits(std::size_t at, uint32_t mask, uint32_t value) {
    SetU32(at, (U32(at) & ~mask) | (value & mask));
  }
  void SetU32Bit(std::size_t at, int bit, bool on) { SetU32Bits(at, 1u << bit, on ? (1u << bit) : 0u); }
  bool U32Bit(std::size_t at, int bit) const { return (U32(at) >> bit) & 1u; }

  // A `width`-bit field of the bit string that starts at byte `at`, counted
  // from its least significant bit; fields may straddle bytes and words.
  void SetBitField(std::size_t at, std::size_t firstBit, int width, uint32_t value) {
    for (int i = 0; i < width; ++i) {
      const std::size_t bit = firstBit + static_cast<std::size_t>(i);
      SetBit(at + bit / 8, static_cast<int>(bit % 8), (value >> i) & 1u);
    }
  }
  void OrBitField(std::size_t at, std::size_t firstBit, int width, uint32_t value) {
    for (int i = 0; i < width; ++i) {
      const std::size_t bit = firstBit + static_cast<std::size_t>(i);
      if ((value >> i) & 1u) SetBit(at + bit / 8, static_cast<int>(bit % 8), true);
    }
  }
  uint32_t BitField(std::size_t at, std::size_t firstBit, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
      const std::size_t bit = firstBit + static_cast<std::size_t>(i);
      value |= static_cast<uint32_t>(Bit(at + bit / 8, static_cast<int>(bit % 8))) << i;
    }
    return value;
  }
  void Zero(std::size_t from, std::size_t count) { std::memset(Bytes() + from, 0, count); }

 private:
  uint8_t* Bytes() { return static_cast<Derived*>(this)->Data(); }
  const uint8_t* Bytes() const { return static_cast<const Derived*>(this)->Data(); }
};

}  // namespace zqparams
