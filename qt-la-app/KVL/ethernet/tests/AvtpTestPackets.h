#pragma once
// AVTP stream packets (AAF audio, CVF video, RFC 2435 MJPEG fragments) as
// the media tests and benchmarks feed them to the stream scan.
#include "ethernet/media/AvtpMediaStream.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QList>

namespace avtptest {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

inline QByteArray Be64(uint64_t v) { return Be32(uint32_t(v >> 32)) + Be32(uint32_t(v)); }

inline EthernetMediaPacket Media(const QByteArray& avtp, int64_t time_ps) {
  EthernetMediaPacket p;
  p.dst = QStringLiteral("91-E0-F0-00-FE-00");
  p.src = QStringLiteral("02-00-00-00-00-01");
  p.ethertype = 0x22F0;
  p.data = avtp;
  p.time_ps = time_ps;
  return p;
}

inline QByteArray Cvf(uint64_t stream, uint8_t seq, uint8_t subtype, bool marker, const QByteArray& payload) {
  const int x = subtype == 1 ? 4 : 0;
  QByteArray b = Bytes({0x03, 0x81, seq, 0}) + Be64(stream) + Be32(0) + Bytes({2, subtype, 0, 0}) +
                 Be16(uint32_t(payload.size() + x)) + Bytes({marker ? 0x10 : 0, 0});
  if (x) b += Be32(0);
  return b + payload;
}

inline QByteArray Aaf(uint64_t stream, uint8_t seq, uint8_t nsr, int channels, int depth,
                      const QByteArray& samples) {
  return Bytes({0x02, 0x81, seq, 0}) + Be64(stream) + Be32(0) +
         Bytes({depth == 32   ? 3
                : depth == 24 ? 3
                : depth == 16 ? 4
                              : 5,
                (nsr << 4) | (channels >> 8), channels & 0xFF, depth}) +
         Be16(uint32_t(samples.size())) + Bytes({0, 0}) + samples;
}

// RFC 2435 fragments of one JPEG scan.
inline QList<QByteArray> MjpegFragments(const QByteArray& scan, uint8_t type, int q, int width, int height,
                                        int chunk, uint16_t restart = 0,
                                        const QByteArray& in_band_tables = {}) {
  QList<QByteArray> out;
  for (int offset = 0; offset < scan.size(); offset += chunk) {
    QByteArray f = Bytes({0, (offset >> 16) & 0xFF, (offset >> 8) & 0xFF, offset & 0xFF,
                          restart ? type + 64 : type, q, width / 8, height / 8});
    if (restart) f += Be16(restart) + Bytes({0xFF, 0xFF});
    if (offset == 0 && q >= 128) f += Bytes({0, 0}) + Be16(uint32_t(in_band_tables.size())) + in_band_tables;
    f += scan.mid(offset, chunk);
    out << f;
  }
  return out;
}

}  // namespace avtptest
