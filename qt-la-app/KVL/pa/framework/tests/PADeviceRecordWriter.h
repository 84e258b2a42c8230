#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <vector>

// Writes device records as an analyzer sends them, for the tests of the
// decoder engine and of protocol modules: a 32-bit little-endian header
// (ticks in bits 0-23, overflow in bit 28, type in the other high bits)
// and a payload.
class PADeviceRecordWriter {
 public:
  static quint32 Header(quint32 type, quint32 ticks, bool overflow = false) {
    return (type & 0xEF000000u) | (ticks & 0xFFFFFFu) | (overflow ? 0x10000000u : 0u);
  }

  // A lane record: header, then payloadBytes bytes with the given 32-bit
  // words in front (little-endian) and zeros after them.
  PADeviceRecordWriter& Lane(quint32 header, int payloadBytes, std::initializer_list<quint32> words) {
    AppendWord(header);
    QByteArray payload(payloadBytes, '\0');
    int at = 0;
    for (quint32 w : words) {
      if (at + 4 > payloadBytes) break;
      qToLittleEndian(w, payload.data() + at);
      at += 4;
    }
    bytes_.append(payload);
    return *this;
  }

  // A fixed-size record of recordBytes: header, words 1.. as given, the
  // control value in word 7.
  PADeviceRecordWriter& Fixed(quint32 header, int recordBytes, quint32 control = 0) {
    std::vector<char> record(size_t(std::max(recordBytes, 4)), '\0');
    qToLittleEndian(header, record.data());
    if (recordBytes >= 32) qToLittleEndian(control, record.data() + 28);
    bytes_.append(record.data(), recordBytes);
    return *this;
  }

  const QByteArray& bytes() const { return bytes_; }

 private:
  void AppendWord(quint32 w) {
    char b[4];
    qToLittleEndian(w, b);
    bytes_.append(b, 4);
  }

  QByteArray bytes_;
};
