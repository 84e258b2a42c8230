#pragma once

// Byte positions of the I3C settings record (504 bytes, little-endian):
// the common header of every protocol's record, then the I3C fields. The
// record is saved with the page, so the positions are part of the format.
namespace I3CSettingsRecord {

constexpr int kBytes = 504;
constexpr int kProtocolId = 820;

enum Offset {
  kFixedPinsAt = 8,
  kThresholdAAt = 10,
  kThresholdBAt = 12,
  kColumnLayoutAt = 14,
  kSampleRateAt = 16,
  kCaptureFlagAt = 28,
  kChannelMask16At = 30,
  kChannelMaskAt = 32,
  kChannelMask2At = 40,
  kCaptureOptionsAt = 56,
  kReserved408At = 408,
  kChannelAAt = 412,
  kChannelBAt = 416,
  kTrigI3CPacketAt = 420,
  kTrigTE0At = 421,
  kTrigTE1At = 422,
  kTrigTE2At = 423,
  kTrigTE3At = 424,
  kTrigTE4At = 425,
  kTrigTE5At = 426,
  kTrigDdrCrcAt = 427,
  kTrigDdrParityAt = 428,
  kTrigDdrPreambleAt = 429,
  kTrigReadNackAt = 430,
  kPacketTriggerSetAt = 431,
  kPacketTriggerAt = 432,
  kStatAddrBlockAt = 452,
  kRateIndexAt = 484,
  kLaOptionAAt = 488,
  kLaOptionBAt = 492,
  kLaOptionCAt = 493,
  kStartupModeAt = 496,
};

constexpr int kPacketTriggerBytes = 18;
constexpr int kStatAddrBlockBytes = 32;

}  // namespace I3CSettingsRecord
