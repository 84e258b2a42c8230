#pragma once

#include <QtGlobal>

#include <cstring>

// The 148-byte header of a protocol logger file (little-endian), written
// behind the page-settings block at the start of every logger file.
struct PALoggerHeader {
  static constexpr int kSize = 148;
  static constexpr quint16 kTag = 5895;
  static constexpr int kSizeAt = 0;         // u32, 148
  static constexpr int kTextAt = 4;         // char[32]
  static constexpr int kTagAt = 36;         // u16
  static constexpr int kZero16At = 38;      // u16
  static constexpr int kEndTimeAt = 40;     // i64, UTC seconds
  static constexpr int kStartTimeAt = 48;   // i64, UTC seconds
  static constexpr int kProtocolIdAt = 56;  // u32
  static constexpr int kZero64At = 60;      // i64
  static constexpr int kRateAt = 68;        // u32, KB/s
  static constexpr int kSplitAt = 72;       // u32
  static constexpr int kBytesAt = 76;       // i64, whole file length
  static constexpr int kOneAt = 84;         // u32, 1
  static const char kText[];

  quint8 bytes[kSize];

  void Clear() { std::memset(bytes, 0, sizeof bytes); }
  // Zeroed, then size, text, tag, protocol id and the constant 1.
  void InitNew(quint32 protocolId);

  quint16 Tag() const { return Get16(kTagAt); }
  void SetU16(int at, quint16 v) { Set(at, v, 2); }
  void SetU32(int at, quint32 v) { Set(at, v, 4); }
  void SetI64(int at, qint64 v) { Set(at, quint64(v), 8); }
  quint16 Get16(int at) const { return quint16(Get(at, 2)); }
  quint32 Get32(int at) const { return quint32(Get(at, 4)); }
  qint64 GetI64(int at) const { return qint64(Get(at, 8)); }

 private:
  void Set(int at, quint64 v, int width) {
    for (int k = 0; k < width; ++k) bytes[at + k] = quint8(v >> (8 * k));
  }
  quint64 Get(int at, int width) const {
    quint64 v = 0;
    for (int k = width - 1; k >= 0; --k) v = v << 8 | bytes[at + k];
    return v;
  }
};

static_assert(sizeof(PALoggerHeader) == PALoggerHeader::kSize, "byte image of the logger header");
