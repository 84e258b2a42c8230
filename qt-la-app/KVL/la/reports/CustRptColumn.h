#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

// One column of the customized report, stored byte for byte in the page
// file: a label's value (kind 1) or one column of a label's decoder report
// (kind 0). Texts are zero-terminated and cut to their fields; the bytes
// after the terminator are zero, so one choice always gives the same bytes.
struct CustRptColumn {
  enum Kind : qint32 { kDecoderColumn = 0, kLabelColumn = 1 };

  char labelName[32] = {};    // UTF-8
  char decoderName[16] = {};  // Latin-1
  qint32 order = -1;          // 0, 1, 2 ... when chosen
  qint32 kind = kLabelColumn;
  char reserved[8] = {};
  char columnName[32] = {};  // Latin-1 (a label column: the label name, UTF-8)

  static CustRptColumn Label(const QString& label, const QByteArray& decoderField, int order);
  static CustRptColumn Decoder(const QString& label, const QByteArray& decoder, const QString& column,
                               int order);

  QString LabelName() const {
    return QString::fromUtf8(labelName, int(qstrnlen(labelName, sizeof labelName)));
  }
  QByteArray DecoderName() const {
    return QByteArray(decoderName, int(qstrnlen(decoderName, sizeof decoderName)));
  }
  QString ColumnName() const;

  bool operator==(const CustRptColumn& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
  bool operator!=(const CustRptColumn& other) const { return !(*this == other); }
};
static_assert(sizeof(CustRptColumn) == 96, "stored as 96 bytes");

// Copies text into a field, cut at a character boundary so that the
// terminator always fits.
void PutCustRptText(char* field, int size, const QByteArray& text, bool utf8);
