#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ByteImage.h"

namespace zqparams {

// Oscilloscope settings record of the mixed-signal controller: a 192-byte
// settings part followed by a copy of the last 1024-byte settings block. The
// device receives it whole behind an 8-byte message head.
using MsoSettingsRecord = ByteImage<1216>;
static_assert(sizeof(MsoSettingsRecord) == 1216, "MSO settings record is 1216 bytes");

struct MsoSettings {
  static constexpr std::size_t kSettingsPart = 192;
  static constexpr std::size_t kLastBlockCopy = 192;
  static constexpr std::size_t kLastBlockCopySize = 1024;
  static constexpr std::size_t kAuxWords = 136;  // A0, A1, B0, B1

  // The image the controller starts from.
  static void SetDefaults(MsoSettingsRecord& r) {
    r.Clear();
    r.SetU32(0, 0xF00E0000u);
    for (std::size_t at = 8; at <= 14; at += 2) r.SetU16(at, 0x4000);
    r.SetU32(32, 0x20000000u);
    r.SetU32(44, 0x03000000u);
    for (std::size_t at = 48; at <= 60; at += 4) r.SetU32(at, 0x80008000u);
    r.SetU64(64, 1);
    r.SetU32(76, 10000000u);
    r.SetU64(108, 4999);
    r.SetU32(116, 15);
    r.SetU64(120, 0xFEDCBA9876543210ull);  // nibble n holds n: channel order
    r.SetU64(128, 0x65006500ull);
  }
};
static_assert(MsoSettings::kLastBlockCopy + MsoSettings::kLastBlockCopySize == MsoSettingsRecord::kSize,
              "settings part and block copy fill the record");

}  // namespace zqparams
