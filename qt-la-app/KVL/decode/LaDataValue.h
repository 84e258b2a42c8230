#pragma once

#include <QString>
#include <QtGlobal>

// The value of a label (one channel or a bus) at one sample, bit i taken
// from the label's i-th channel (byte 0 holds the lowest bits), and its
// text in the label's radix. The same record serves as a bit mask over a
// whole sample (bit width -1).
struct LaDataValue {
  enum Radix { Hex = 0, Decimal = 1, Octal = 2, Binary = 3, Ascii = 4, Signed = 8 };

  LaDataValue() = default;
  // A zeroed value of byteLength bytes; bitWidth -1 means 8 x byteLength.
  LaDataValue(int byteLength, int bitWidth);
  ~LaDataValue();
  LaDataValue(const LaDataValue& other);
  LaDataValue& operator=(const LaDataValue& other);

  void Resize(int byteLength, int bitWidth);
  void Clear();
  void SetBit(int bit, bool on);
  bool operator==(const LaDataValue& other) const;
  bool operator!=(const LaDataValue& other) const { return !(*this == other); }

  // Pure: the record is left as it is.
  QString ToString(int radix) const;
  // This record's bytes AND the other's, over this record's length; the
  // other must be at least as long (a shorter one changes nothing).
  void AndWith(const LaDataValue& other);

  quint8* bytes = nullptr;
  qint32 byteLength = 0;
  qint32 bitWidth = -1;
};
