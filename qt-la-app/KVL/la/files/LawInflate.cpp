#include "la/files/LawInflate.h"

#include <QtEndian>

#include <zlib.h>
#include <climits>
#include <cstring>

namespace LawInflate {

namespace {
constexpr qint64 kTagBytes = 5;
constexpr qint64 kChunkHeadBytes = 8;
// No single buffer of the converter grows past this.
constexpr qint64 kMaxBuffer = qint64(INT_MAX) - 64;
}  // namespace

qint64 MaxInflatedSize(qint64 compressedBytes) {
  if (compressedBytes <= 0) return 0;
  if (compressedBytes > kMaxBuffer / 1032) return kMaxBuffer;
  return qMin(kMaxBuffer, compressedBytes * 1032 + 64);
}

QByteArray Exact(const char* data, qint64 length, qint64 size) {
  if (size <= 0 || length <= 0 || size > MaxInflatedSize(length)) return {};
  QByteArray out(int(size), '\0');
  if (out.size() != size) return {};
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return {};
  // zlib's counters are 32-bit: feed and drain in slices.
  const auto* in = reinterpret_cast<const Bytef*>(data);
  auto* dst = reinterpret_cast<Bytef*>(out.data());
  qint64 inLeft = length, outLeft = size;
  int rc = Z_OK;
  while (rc == Z_OK && (outLeft > 0 || z.avail_out > 0)) {
    if (z.avail_in == 0) {
      if (inLeft == 0) break;
      const uInt n = uInt(qMin<qint64>(inLeft, 0x40000000));
      z.next_in = const_cast<Bytef*>(in);
      z.avail_in = n;
      in += n;
      inLeft -= n;
    }
    if (z.avail_out == 0) {
      const uInt n = uInt(qMin<qint64>(outLeft, 0x40000000));
      z.next_out = dst;
      z.avail_out = n;
      dst += n;
      outLeft -= n;
    }
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && inLeft > 0) rc = Z_OK;
  }
  inflateEnd(&z);
  // Corrupt or cut-short streams keep what they produced; the rest stays 0.
  return out;
}

bool IsChunked(const char* block, qint64 blockSize) {
  return blockSize >= kTagBytes && std::memcmp(block, "DFNT", 4) == 0;
}

bool Chunked(const char* block, qint64 blockSize, QByteArray* out) {
  out->clear();
  if (!IsChunked(block, blockSize)) return false;
  qint64 pos = kTagBytes;
  qint64 total = 0;
  QByteArray joined;
  while (pos < blockSize) {
    if (blockSize - pos < kChunkHeadBytes) return false;
    const qint32 inflated = qFromLittleEndian<qint32>(block + pos);
    const qint32 compressed = qFromLittleEndian<qint32>(block + pos + 4);
    pos += kChunkHeadBytes;
    // A size of 0 or below would never move on.
    if (compressed <= 0 || compressed > blockSize - pos) return false;
    if (inflated < 0 || inflated > MaxInflatedSize(compressed)) return false;
    total += inflated;
    if (total > kMaxBuffer) return false;
    if (inflated > 0) joined += Exact(block + pos, compressed, inflated);
    pos += compressed;
  }
  *out = joined;
  return pos == blockSize;
}

}  // namespace LawInflate
