#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>

// One LA decoder to create when a protocol-analyzer capture is turned into
// an LA waveform, as the protocol settings hand it to the framework: a
// 392-byte little-endian image whose 32-bit words sit at odd offsets, so it
// is written through these accessors only.
struct PALaDecoderRecord {
  static constexpr int kBytes = 392;
  static constexpr int kInUseAt = 0;
  static constexpr int kParam1At = 1;
  static constexpr int kKindAt = 5;
  static constexpr int kParam2At = 9;
  static constexpr int kFlagAt = 129;
  static constexpr int kVariantAt = 130;
  static constexpr int kSlotsAt = 134;
  static constexpr int kSignalCountAt = 390;
  static constexpr int kSlots = (kSignalCountAt - kSlotsAt) / 2;
  static constexpr int kSlotCountAt = 188;  // slot 27: the signal count some decoders also read there

  quint8 bytes[kBytes];

  void Zero() { std::memset(bytes, 0, sizeof bytes); }
  quint8 Byte(int at) const { return bytes[at]; }
  void SetByte(int at, quint8 value) { bytes[at] = value; }
  quint16 Word16(int at) const { return qFromLittleEndian<quint16>(bytes + at); }
  void SetWord16(int at, quint16 value) { qToLittleEndian(value, bytes + at); }
  quint32 Word32(int at) const { return qFromLittleEndian<quint32>(bytes + at); }
  void SetWord32(int at, quint32 value) { qToLittleEndian(value, bytes + at); }
  qint16 Slot(int k) const { return static_cast<qint16>(Word16(kSlotsAt + 2 * k)); }
  void SetSlot(int k, int channel) { SetWord16(kSlotsAt + 2 * k, static_cast<quint16>(channel)); }
};

static_assert(sizeof(PALaDecoderRecord) == 392, "LA decoder records are stored as bytes");
