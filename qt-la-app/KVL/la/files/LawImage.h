#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Bounded little-endian reads of a file image held in memory: callers
// check Has() for every offset and length the file itself gives.
class LawImage {
 public:
  explicit LawImage(const QByteArray& bytes)
      : p_(reinterpret_cast<const uchar*>(bytes.constData())), n_(bytes.size()) {}
  qint64 size() const { return n_; }
  bool Has(qint64 offset, qint64 length) const {
    return offset >= 0 && length >= 0 && offset <= n_ && length <= n_ - offset;
  }
  const uchar* At(qint64 offset) const { return p_ + offset; }
  qint32 I32(qint64 o) const { return qFromLittleEndian<qint32>(p_ + o); }
  quint32 U32(qint64 o) const { return qFromLittleEndian<quint32>(p_ + o); }
  qint64 I64(qint64 o) const { return qFromLittleEndian<qint64>(p_ + o); }
  quint16 U16(qint64 o) const { return qFromLittleEndian<quint16>(p_ + o); }
  qint16 I16(qint64 o) const { return qFromLittleEndian<qint16>(p_ + o); }
  double F64(qint64 o) const {
    double v;
    std::memcpy(&v, p_ + o, 8);
    return v;
  }

 private:
  const uchar* p_;
  qint64 n_;
};
