#pragma once

#include "pa/framework/RegBlockDef.h"
#include "pa/framework/RegFieldDef.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// The context a decoder object keeps to turn registers and packets into
// detail text through RegFieldDef tables: the table shown, its value, the
// bit offset added to every bit number shown, the selector kept by value
// fields for the conditional ones, and the separator put between fields.
class RegFieldFormatter {
 public:
  // The fields of value through fields (the register line is the caller's).
  QString FormatRegister(quint64 value, const RegFieldDef* table);
  // The walk over the current table: each field's text, separated.
  QString FormatFields();

  QString FieldsWithMeaning(int index);
  QString FieldsMeaning(int index);
  QString FieldsValue(int index);
  QString FieldCaption(int index);
  QString FieldsHex(int index);

  // The value of record index: (value >> lowBit) cut to its width.
  quint32 FieldValue(int index) const;
  // A bit number as shown.
  QString BitNumber(quint32 bit) const { return QString::number(quint64(bit) + bitOffset); }

  const RegFieldDef* fields = nullptr;
  qint32 selector = 0;
  quint64 value = 0;
  quint32 bitOffset = 0;
  qint32 displayMode = 0;
  QString separator;
  const QByteArray* blockData = nullptr;
  qint32 blockOffset = 0;
};

// A register given as a number: "\n", the prefix, the register line
// (registerKind 0: 16 bits, 1: 24, 2: 32, 3 and 4: 64; -1: none), on the
// colour's background when it is valid, then the field lines.
QString FormatRegFieldColored(RegFieldFormatter* context, quint64 value, const RegFieldDef* fields,
                              int registerKind, const char* prefix, int wordIndex, const QColor& colour);
// A packet described by a list of blocks, each with its offset in a
// two-character column.
QString FormatRegBlockList(RegFieldFormatter* context, const QByteArray& packet, const RegBlockDef* blocks);
// The value in hexadecimal, upper case, zero-padded to width.
QString FormatRegValue(quint32 value, int width);
// A dump of packet bytes: the four header bytes as two bracketed pairs,
// then one four-digit group per unit of length above 4. bytes holds at
// least 2 x length - 4 bytes (4 when length is below 4).
QString FormatBitRangeLabel(const quint8* bytes, int length);

QString FormatReg16(quint64 value);
QString FormatReg24(quint64 value);
QString FormatReg32(quint64 value);
QString FormatReg64(quint64 value, int wordIndex);
// A number as a field of bits lowBit..highBit shows it in displayMode.
QString FormatFieldValueText(quint64 number, quint32 lowBit, quint32 highBit, int displayMode);
// The field's value as characters, 8 bits each from highBit downward.
QString FormatFieldAscii(quint64 value, quint32 lowBit, quint32 highBit);
QString FormatRegFieldsMeaning(RegFieldFormatter* context, int index);
