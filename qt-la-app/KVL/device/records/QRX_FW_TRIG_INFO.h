#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <cstddef>

// The firmware's trigger information about its capture memory, as the
// device library hands it over (main registers it for queued signals under
// "QRX_FW_TRIG_INFO" and "QRX_FW_TRIG_INFO&"): a 1024-byte little-endian byte image. Only
// the fields below have a meaning to the program; every other byte is
// carried unchanged.
struct QRX_FW_TRIG_INFO {
  static constexpr int kSize = 1024;
  static constexpr quint32 kMarker = 0x96946217u;
  static constexpr int kMarkerWords = 8;
  static constexpr int kMarkerOffset = 0;
  static constexpr int kStoredUnitsOffset = 40;   // u32, units of 64 bytes
  static constexpr int kWriteBlockOffset = 44;    // u16
  static constexpr int kReadBlockOffset = 46;     // u16
  static constexpr int kStatusFlagsOffset = 48;   // u32
  static constexpr int kTriggerFlagsOffset = 56;  // u32
  static constexpr quint32 kStatusMemoryFull = 0x1u;
  static constexpr quint32 kStatusSecond = 0x2u;
  static constexpr quint32 kTriggerSeen = 0x40000u;

  uchar bytes[kSize];

  quint32 Marker(int i) const { return Get32(kMarkerOffset + 4 * i); }
  quint32 StoredUnits() const { return Get32(kStoredUnitsOffset); }
  quint16 WriteBlock() const { return Get16(kWriteBlockOffset); }
  quint16 ReadBlock() const { return Get16(kReadBlockOffset); }
  quint32 StatusFlags() const { return Get32(kStatusFlagsOffset); }
  quint32 TriggerFlags() const { return Get32(kTriggerFlagsOffset); }
  void SetMarker(int i, quint32 v) { Set32(kMarkerOffset + 4 * i, v); }
  void SetStoredUnits(quint32 v) { Set32(kStoredUnitsOffset, v); }
  void SetWriteBlock(quint16 v) { Set16(kWriteBlockOffset, v); }
  void SetReadBlock(quint16 v) { Set16(kReadBlockOffset, v); }
  void SetStatusFlags(quint32 v) { Set32(kStatusFlagsOffset, v); }
  void SetTriggerFlags(quint32 v) { Set32(kTriggerFlagsOffset, v); }

  bool FirstMarkerValid() const { return Marker(0) == kMarker; }
  bool AllMarkersValid() const;
  bool MemoryFull() const { return (StatusFlags() & kStatusMemoryFull) != 0; }
  bool TriggerSeen() const { return (TriggerFlags() & kTriggerSeen) != 0; }
  // Device memory fill in percent of the ring: (write - read, wrapped) x
  // 100 / blockCount; 0 for a block without the marker.
  int FillPercent(int blockCount) const;

  // After a raw read: when word 0 lacks the marker, the second half is
  // copied over the first (the firmware keeps a second copy there).
  void UseSecondHalfIfNeeded();

  quint32 Get32(int o) const {
    return quint32(bytes[o]) | quint32(bytes[o + 1]) << 8 | quint32(bytes[o + 2]) << 16 |
           quint32(bytes[o + 3]) << 24;
  }
  quint16 Get16(int o) const { return quint16(bytes[o] | bytes[o + 1] << 8); }
  void Set32(int o, quint32 v) {
    for (int k = 0; k < 4; ++k) bytes[o + k] = uchar(v >> (8 * k));
  }
  void Set16(int o, quint16 v) {
    bytes[o] = uchar(v);
    bytes[o + 1] = uchar(v >> 8);
  }
};

static_assert(sizeof(QRX_FW_TRIG_INFO) == QRX_FW_TRIG_INFO::kSize, "byte image of the device's block");
static_assert(offsetof(QRX_FW_TRIG_INFO, bytes) == 0, "no header before the image");

// Bytes to skip at the start of a monitor-mode data stream: the stream
// begins with a copy of this block (1024 bytes when the marker is at byte
// 0, 1536 when it is at byte 512), else nothing.
int MonitorStreamSkipBytes(const uchar* firstRead, qint64 size);

Q_DECLARE_METATYPE(QRX_FW_TRIG_INFO)
