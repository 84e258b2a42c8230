#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstring>

// One entry of the plug-in cache DecodeEnv.zqr, as its 80-byte image:
// +0 i64 file size, +8 char[32] plug-in name, +40 char[32] display name,
// +72 i64 modification time (ms since the epoch); little-endian, names
// Latin-1 and zero-terminated (at most 31 characters).
class DecoderCacheRecord {
 public:
  static constexpr int kSize = 80;
  static constexpr int kNameOffset = 8;
  static constexpr int kDisplayNameOffset = 40;
  static constexpr int kTimeOffset = 72;
  static constexpr int kNameField = 32;

  DecoderCacheRecord() { std::memset(bytes_, 0, sizeof bytes_); }

  unsigned char* data() { return bytes_; }
  const unsigned char* data() const { return bytes_; }

  qint64 fileSize() const { return qFromLittleEndian<qint64>(bytes_); }
  void setFileSize(qint64 v) { qToLittleEndian(v, bytes_); }
  qint64 modifiedMs() const { return qFromLittleEndian<qint64>(bytes_ + kTimeOffset); }
  void setModifiedMs(qint64 v) { qToLittleEndian(v, bytes_ + kTimeOffset); }

  QString name() const { return text(kNameOffset); }
  void setName(const QString& s) { setText(kNameOffset, s); }
  QString displayName() const { return text(kDisplayNameOffset); }
  void setDisplayName(const QString& s) { setText(kDisplayNameOffset, s); }

 private:
  // A field without a terminator (a damaged entry) reads its 31 characters.
  QString text(int offset) const {
    const char* p = reinterpret_cast<const char*>(bytes_ + offset);
    return QString::fromLatin1(p, int(strnlen(p, kNameField - 1)));
  }
  void setText(int offset, const QString& s) {
    const QByteArray latin = s.toLatin1().left(kNameField - 1);
    std::memset(bytes_ + offset, 0, kNameField);
    std::memcpy(bytes_ + offset, latin.constData(), size_t(latin.size()));
  }

  unsigned char bytes_[kSize];
};
