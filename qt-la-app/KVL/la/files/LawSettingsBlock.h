#pragma once

#include <QtEndian>

#include <array>
#include <cstring>

// The 272-byte settings block of a LAW file in its version 3 layout:
// version 2 blocks (32-bit fields where version 3 has 64-bit ones) are
// rewritten into it, so the reader sees one layout.
class LawSettingsBlock {
 public:
  static constexpr int kBytes = 272;

  LawSettingsBlock(const uchar* source, bool version3) {
    if (version3) {
      std::memcpy(b_.data(), source, kBytes);
      return;
    }
    static constexpr int kSame[] = {0,  8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  76,
                                    80, 120, 124, 128, 132, 136, 140, 144, 148, 152, 164, 168, 236};
    for (int o : kSame) std::memcpy(&b_[size_t(o)], source + o, 4);
    for (int o : {52, 60, 68}) PutI64(o, qFromLittleEndian<qint32>(source + o));
    const int moves[4][2] = {{16, 88}, {100, 96}, {108, 104}, {116, 112}};
    for (const auto& m : moves) PutI64(m[1], qFromLittleEndian<qint32>(source + m[0]));
  }
  qint32 I32(int o) const { return qFromLittleEndian<qint32>(&b_[size_t(o)]); }
  qint64 I64(int o) const { return qFromLittleEndian<qint64>(&b_[size_t(o)]); }
  void PutI32(int o, qint32 v) { qToLittleEndian(v, &b_[size_t(o)]); }

 private:
  void PutI64(int o, qint64 v) { qToLittleEndian(v, &b_[size_t(o)]); }
  std::array<uchar, kBytes> b_{};
};
