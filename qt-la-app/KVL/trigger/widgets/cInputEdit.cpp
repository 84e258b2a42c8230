#include "trigger/widgets/cInputEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QRegularExpression>

#include "trigger/pattern/BitPattern.h"

namespace {

QString WithoutLeadingZeros(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == QLatin1Char('0')) ++i;
  return text.mid(i);
}

// Number of decimal digits of the largest value of the width.
int DecimalDigits(int bitWidth) {
  const quint64 largest = bitWidth >= 64 ? ~quint64(0) : (quint64(1) << bitWidth) - 1;
  return QString::number(largest).size();
}

bool PrintsBackTheSame(const QString& working, int bitWidth, int radix) {
  BitPattern pattern{};
  pattern.bitCount = qBound(1, bitWidth, BitPattern::kMaxBits);
  for (int i = 0; i < BitPattern::kMaxBits; ++i) pattern.bits[i] = 'X';
  const QByteArray text = WithoutLeadingZeros(working).toLatin1();
  ParseBitPatternText(pattern, text.constData());
  char out[BitPattern::kMaxBits + 16] = {};
  BitPatternToText(pattern, out, radix);
  return WithoutLeadingZeros(QString::fromLatin1(out))
             .compare(WithoutLeadingZeros(working), Qt::CaseInsensitive) == 0;
}

}  // namespace

cInputEdit::cInputEdit(QWidget* parent) : QLineEdit(parent) {}

void cInputEdit::SetValueRange(int highBit, int bitWidth) {
  HighBit = highBit;
  BitWidth = bitWidth;
}

void cInputEdit::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
    emit sig_SetFocus();
    HasFocus = true;
  }
  QLineEdit::focusInEvent(event);
}

void cInputEdit::focusOutEvent(QFocusEvent* event) {
  if (HasFocus) emit sig_KillFocus();
  HasFocus = false;
  QLineEdit::focusOutEvent(event);
}

void cInputEdit::SetTextColor(const QColor& color) {
  if (color == TextColor) return;
  TextColor = color;
  QPalette p = palette();
  p.setColor(QPalette::Text, color);
  setPalette(p);
  update();
}

void cInputEdit::ReplaceText(const QString& text) {
  const bool was = NoCheck;
  NoCheck = true;
  setText(text);
  NoCheck = was;
}

void cInputEdit::on_TextChanged() {
  if (BitWidth == 0) {
    emit sig_TextChanged();
    return;
  }
  if (QApplication::focusWidget() != this || NoCheck) return;

  QString working = text().toLower();
  const int n = working.size();
  const QChar last = n > 0 ? working.back() : QChar();
  int radix = 10;
  bool complete = false;
  if (last == QLatin1Char('b') && n == BitWidth + 1) {
    radix = 2;
    complete = true;
  } else if (last == QLatin1Char('h')) {
    radix = 16;
    complete = n == (BitWidth + 3) / 4 + 1;
  } else if ((BitWidth == 1 && n > 0) ||
             (BitWidth < 4 && working.contains(QRegularExpression(QStringLiteral("[2-9]"))))) {
    complete = true;
  } else {
    bool hexLetter = false;
    bool decimalDigit = false;
    bool other = false;
    for (QChar c : working.toUpper()) {
      if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        hexLetter = true;
      else if (c >= QLatin1Char('2') && c <= QLatin1Char('9'))
        decimalDigit = true;
      else if (c != QLatin1Char('0') && c != QLatin1Char('1') && c != QLatin1Char('X'))
        other = true;
    }
    if (n > DecimalDigits(BitWidth) && !hexLetter && !decimalDigit && !other) {
      working += QLatin1Char('b');
      radix = 2;
      if (n == BitWidth) {
        ReplaceText(working);
        complete = true;
      }
    } else if (n == BitWidth / 4 && hexLetter && !other) {
      working += QLatin1Char('h');
      ReplaceText(working);
      radix = 16;
      complete = true;
    }
  }

  bool valid;
  if (BitWidth == 1) {
    // An empty field is not yet a wrong value.
    valid = n == 0 || QStringLiteral("01xX").contains(working[0]);
  } else {
    valid = PrintsBackTheSame(working, BitWidth, radix);
  }
  SetTextColor(valid ? QColor(0, 0, 0) : QColor(255, 0, 0));
  if (complete && valid)
    emit sig_MaxText();
  else
    emit sig_TextChanged();
}
