#include "ethernet/media/MjpegFrameAssembler.h"

#include <algorithm>

namespace {

// RFC 2435 Appendix A: the default tables, in zig-zag order.
const uint8_t kLumaQuant[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
const uint8_t kChromaQuant[64] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// ITU-T T.81 Annex K.3: the standard Huffman tables.
const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

void Append16(QByteArray& out, int value) {
  out.append(char(value >> 8));
  out.append(char(value & 0xFF));
}

void AppendBytes(QByteArray& out, const uint8_t* bytes, int count) {
  out.append(reinterpret_cast<const char*>(bytes), count);
}

void AppendHuffman(QByteArray& out, uint8_t cls, const uint8_t* bits, const uint8_t* values, int count) {
  out.append(char(cls));
  AppendBytes(out, bits, 16);
  AppendBytes(out, values, count);
}

}  // namespace

QByteArray MakeJpegQuantTables(int q) {
  const int factor = q <= 0 ? 5000 : q >= 100 ? 2 : q >= 50 ? 200 - 2 * q : 5000 / q;
  QByteArray tables(128, 0);
  for (int i = 0; i < 64; ++i) {
    tables[i] = char(std::clamp((factor * kLumaQuant[i] + 50) / 100, 1, 255));
    tables[64 + i] = char(std::clamp((factor * kChromaQuant[i] + 50) / 100, 1, 255));
  }
  return tables;
}

QByteArray BuildJpegHeader(uint8_t type, int32_t width, int32_t height, uint16_t restart_interval,
                           const QByteArray& tables) {
  if (type > 1 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || tables.size() != 128)
    return QByteArray();
  QByteArray h;
  h.reserve(700);
  h.append("\xFF\xD8", 2);
  h.append("\xFF\xDB", 2);
  Append16(h, 132);
  h.append(char(0));
  h.append(tables.constData(), 64);
  h.append(char(1));
  h.append(tables.constData() + 64, 64);
  if (restart_interval != 0) {
    h.append("\xFF\xDD", 2);
    Append16(h, 4);
    Append16(h, restart_interval);
  }
  h.append("\xFF\xC0", 2);
  Append16(h, 17);
  h.append(char(8));
  Append16(h, height);
  Append16(h, width);
  h.append(char(3));
  h.append(char(1));
  h.append(char(type == 0 ? 0x21 : 0x22));
  h.append(char(0));
  h.append("\x02\x11\x01\x03\x11\x01", 6);
  h.append("\xFF\xC4", 2);
  Append16(h, 418);
  AppendHuffman(h, 0x00, kDcLumaBits, kDcValues, 12);
  AppendHuffman(h, 0x10, kAcLumaBits, kAcLumaValues, 162);
  AppendHuffman(h, 0x01, kDcChromaBits, kDcValues, 12);
  AppendHuffman(h, 0x11, kAcChromaBits, kAcChromaValues, 162);
  h.append("\xFF\xDA", 2);
  Append16(h, 12);
  h.append("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);
  return h;
}

bool MjpegFrameAssembler::Push(const QByteArray& payload, bool marker, QByteArray& frame, int32_t& dropped) {
  if (payload.size() < 8) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(payload.constData());
  const int32_t offset = int32_t(p[1]) << 16 | int32_t(p[2]) << 8 | p[3];
  uint8_t type = p[4];
  const int q = p[5];
  const int32_t width = p[6] * 8, height = p[7] * 8;
  int data = 8;
  uint16_t restart = 0;
  if (type >= 64 && type <= 127) {
    if (payload.size() < 12) return false;
    restart = uint16_t(p[8] << 8 | p[9]);
    data = 12;
    type = uint8_t(type - 64);
  }
  if (offset == 0) {
    if (in_frame_) ++dropped;
    in_frame_ = false;
    scan_.clear();
    QByteArray tables;
    if (q < 128) {
      tables = MakeJpegQuantTables(q);
    } else {
      if (payload.size() - data < 4) return false;
      const int precision = p[data + 1];
      const int length = p[data + 2] << 8 | p[data + 3];
      if (precision != 0 || length != 128 || payload.size() - data - 4 < 128) {
        ++dropped;
        return false;
      }
      tables = payload.mid(data + 4, 128);
      data += 132;
    }
    in_frame_ = true;
    collected_ = 0;
    type_ = type;
    width_ = width;
    height_ = height;
    restart_interval_ = restart;
    tables_ = tables;
  } else if (!in_frame_) {
    scan_.clear();
    return false;
  } else if (offset != collected_) {
    ++dropped;
    in_frame_ = false;
    scan_.clear();
    return false;
  }
  const int count = payload.size() - data;
  scan_.append(payload.constData() + data, count);
  collected_ += count;
  if (!marker) return false;
  in_frame_ = false;
  const QByteArray header = BuildJpegHeader(type_, width_, height_, restart_interval_, tables_);
  if (header.isEmpty()) {
    ++dropped;
    scan_.clear();
    return false;
  }
  frame = header + scan_;
  if (!frame.endsWith("\xFF\xD9")) frame.append("\xFF\xD9", 2);
  scan_.clear();
  return true;
}
