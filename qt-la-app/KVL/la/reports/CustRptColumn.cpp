#include "la/reports/CustRptColumn.h"

void PutCustRptText(char* field, int size, const QByteArray& text, bool utf8) {
  std::memset(field, 0, size_t(size));
  int n = qMin(text.size(), size - 1);
  // A UTF-8 sequence is not cut in two.
  if (utf8)
    while (n > 0 && n < text.size() && (uchar(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, text.constData(), size_t(qMax(0, n)));
}

CustRptColumn CustRptColumn::Label(const QString& label, const QByteArray& decoderField, int order) {
  CustRptColumn c;
  PutCustRptText(c.labelName, sizeof c.labelName, label.toUtf8(), true);
  PutCustRptText(c.decoderName, sizeof c.decoderName, decoderField, false);
  PutCustRptText(c.columnName, sizeof c.columnName, label.toUtf8(), true);
  c.order = order;
  c.kind = kLabelColumn;
  return c;
}

CustRptColumn CustRptColumn::Decoder(const QString& label, const QByteArray& decoder, const QString& column,
                                     int order) {
  CustRptColumn c;
  PutCustRptText(c.labelName, sizeof c.labelName, label.toUtf8(), true);
  PutCustRptText(c.decoderName, sizeof c.decoderName, decoder, false);
  PutCustRptText(c.columnName, sizeof c.columnName, column.toLatin1(), false);
  c.order = order;
  c.kind = kDecoderColumn;
  return c;
}

QString CustRptColumn::ColumnName() const {
  const int n = int(qstrnlen(columnName, sizeof columnName));
  return kind == kLabelColumn ? QString::fromUtf8(columnName, n) : QString::fromLatin1(columnName, n);
}
