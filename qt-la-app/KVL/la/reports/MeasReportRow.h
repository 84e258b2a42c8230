#pragma once

#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

// One row of the measurement report as the page file stores it: a 136-byte
// little-endian image (type, From, To, the two members, the two label
// names, reserved bytes carried unchanged, the result-cached byte). The
// oldest page files hold 88-byte rows: the same first 84 bytes, then the
// result byte.
struct MeasReportRow {
  static constexpr int kBytes = 136;
  static constexpr int kLegacyBytes = 88;
  // The part an edit changes; the rest is reserved or cached state.
  static constexpr int kEditedBytes = 84;
  static constexpr int kNameBytes = 32;
  static constexpr int kCachedOffset = 128;

  uchar bytes[kBytes];

  void Clear() { std::memset(bytes, 0, sizeof(bytes)); }
  qint32 Word(int offset) const { return qFromLittleEndian<qint32>(bytes + offset); }
  void SetWord(int offset, qint32 v) { qToLittleEndian<qint32>(v, bytes + offset); }

  qint32 Type() const { return Word(0); }
  void SetType(qint32 v) { SetWord(0, v); }
  qint32 From() const { return Word(4); }
  void SetFrom(qint32 v) { SetWord(4, v); }
  qint32 To() const { return Word(8); }
  void SetTo(qint32 v) { SetWord(8, v); }
  qint32 Member(int which) const { return Word(which == 0 ? 12 : 16); }
  void SetMember(int which, qint32 v) { SetWord(which == 0 ? 12 : 16, v); }
  QString Name(int which) const {
    const char* p = reinterpret_cast<const char*>(bytes + (which == 0 ? 20 : 52));
    return QString::fromLatin1(p, int(qstrnlen(p, kNameBytes)));
  }
  // Cut to 31 bytes so the name stays terminated.
  void SetName(int which, const QString& name) {
    uchar* p = bytes + (which == 0 ? 20 : 52);
    std::memset(p, 0, kNameBytes);
    const QByteArray latin = name.toLatin1();
    std::memcpy(p, latin.constData(), size_t(qMin(latin.size(), kNameBytes - 1)));
  }
  bool Cached() const { return bytes[kCachedOffset] != 0; }
  void SetCached(bool on) { bytes[kCachedOffset] = on ? 1 : 0; }
};

static_assert(sizeof(MeasReportRow) == MeasReportRow::kBytes, "measurement rows are 136-byte images");
