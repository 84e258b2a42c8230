#include "trigger/widgets/cEditValueChecker.h"

#include <QLineEdit>
#include <QPalette>

#include "trigger/pattern/BitPattern.h"

namespace {

void PaintText(QLineEdit* edit, const QColor& color) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Active, QPalette::Text, color);
  p.setColor(QPalette::Inactive, QPalette::Text, color);
  p.setColor(QPalette::Disabled, QPalette::Text, color);
  edit->setPalette(p);
}

QString StripLeadingZeros(QString s) {
  while (s.size() > 1 && s.at(0) == QLatin1Char('0')) s.remove(0, 1);
  return s;
}

}  // namespace

cEditValueChecker::cEditValueChecker(QObject* parent) : QObject(parent) {}

cEditValueChecker::~cEditValueChecker() = default;

cEditValueChecker::Watch* cEditValueChecker::Find(const QLineEdit* edit) {
  for (auto& w : m_watches)
    if (w->edit == edit) return w.get();
  return nullptr;
}

void cEditValueChecker::Add(const Watch& watch) {
  if (!watch.edit || Find(watch.edit)) return;
  m_watches.push_back(std::make_unique<Watch>(watch));
  connect(watch.edit, &QLineEdit::textChanged, this, &cEditValueChecker::onTextChanged);
  if (watch.edit->isEnabled()) Validate(watch, watch.edit->text());
}

void cEditValueChecker::AddPatternEdit(QLineEdit* edit, int bitCount) {
  Add(Watch{edit, false, qBound(0, bitCount, 64), 0.0, 0.0});
}

void cEditValueChecker::AddRangeEdit(QLineEdit* edit, double maximum, double minimum) {
  Add(Watch{edit, true, 0, maximum, minimum});
}

void cEditValueChecker::RemoveEdit(QLineEdit* edit) {
  for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
    if ((*it)->edit != edit) continue;
    disconnect(edit, &QLineEdit::textChanged, this, &cEditValueChecker::onTextChanged);
    m_watches.erase(it);
    return;
  }
}

void cEditValueChecker::RemoveAllEdits() {
  for (auto& w : m_watches)
    disconnect(w->edit, &QLineEdit::textChanged, this, &cEditValueChecker::onTextChanged);
  m_watches.clear();
}

void cEditValueChecker::CheckAll() {
  for (auto& w : m_watches) {
    if (w->edit->isEnabled())
      Validate(*w, w->edit->text());
    else
      PaintText(w->edit, QColor(128, 128, 128));
  }
}

void cEditValueChecker::onTextChanged(const QString& strText) {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit || !edit->isEnabled()) return;
  if (Watch* w = Find(edit)) Validate(*w, strText);
}

void cEditValueChecker::Validate(const Watch& w, const QString& text) {
  const bool valid =
      w.range ? IsRangeTextValid(text, w.maximum, w.minimum) : IsPatternTextValid(text, w.bitCount);
  PaintText(w.edit, valid ? QColor(0, 0, 0) : QColor(255, 0, 0));
  emit sig_EditValueErr(w.edit, !valid);
}

bool cEditValueChecker::IsRangeTextValid(const QString& text, double maximum, double minimum) {
  if (text.isEmpty()) return true;
  bool ok = false;
  double v = text.toDouble(&ok);
  if (!ok) v = 0;
  return !(v > maximum || v < minimum);
}

bool cEditValueChecker::IsPatternTextValid(const QString& text, int bitCount) {
  if (text.isEmpty()) return true;
  if (bitCount <= 0 || bitCount > BitPattern::kMaxBits) return false;
  if (bitCount == 1) {
    QString t = text;
    if (t.size() > 1) {
      const QChar last = t.at(t.size() - 1).toUpper();
      if (last == QLatin1Char('B') || last == QLatin1Char('H')) t.chop(1);
    }
    const bool hasDigit = t.contains(QLatin1Char('0')) || t.contains(QLatin1Char('1'));
    if (hasDigit && t.size() > 1) return false;
    if (t.isEmpty()) return false;
    const QChar c = t.at(0);
    return c == QLatin1Char('0') || c == QLatin1Char('1') || c == QLatin1Char('X') || c == QLatin1Char('x');
  }
  // A text is valid when formatting what it parses to, in the radix the
  // text names, gives the text back: that rejects values wider than the
  // field, don't-care digits that split a group and stray characters.
  const QString typed = StripLeadingZeros(text);
  const QByteArray latin = typed.toLatin1();
  if (latin.size() > 79) return false;
  BitPattern pattern;
  pattern.bitCount = bitCount;
  for (char& c : pattern.bits) c = 'X';
  pattern.terminator = 0;
  ParseBitPatternText(pattern, latin.constData());
  const QChar last = typed.at(typed.size() - 1).toUpper();
  const int radix = last == QLatin1Char('B') ? 2 : last == QLatin1Char('H') ? 16 : 10;
  char out[BitPattern::kMaxBits + 8] = {};
  BitPatternToText(pattern, out, radix);
  const QString back = StripLeadingZeros(QString::fromLatin1(out));
  return back.compare(typed, Qt::CaseInsensitive) == 0;
}
