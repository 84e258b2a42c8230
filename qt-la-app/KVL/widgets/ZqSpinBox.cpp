#include "widgets/ZqSpinBox.h"

#include <QFont>

#include "core/ValueFormat.h"

namespace {

std::function<int()>& PodCountSource() {
  static std::function<int()> source;
  return source;
}

QString Normalised(const QString& text) { return QString(text).remove(QLatin1Char(' ')).toUpper(); }

// atoi of the rest of a channel name: leading digits only, none gives 0.
int LeadingDigits(const QString& text) {
  long long n = 0;
  for (QChar c : text) {
    if (!c.isDigit() || c.unicode() > '9') break;
    n = n * 10 + (c.unicode() - '0');
    if (n > 1000000) break;  // far beyond any channel; keeps the sum small
  }
  return static_cast<int>(n);
}

}  // namespace

ZqSpinBox::ZqSpinBox(QWidget* parent) : QSpinBox(parent) {
  setFont(QFont(QStringLiteral("Arial"), 9));
  const std::function<int()>& source = PodCountSource();
  PodCount = source ? source() : 2;
  if (PodCount < 0) PodCount = 2;
}

void ZqSpinBox::SetPodCountSource(std::function<int()> source) { PodCountSource() = std::move(source); }

int ZqSpinBox::ChannelOfText(const QString& text) const {
  const QString t = Normalised(text);
  if (PodCount < 2) {
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    return ok && n >= 0 && n <= 31 ? n : -1;
  }
  if (t.isEmpty()) return -1;
  const QChar letter = t.at(0);
  if (letter < QLatin1Char('A') || letter > QLatin1Char('D')) return -1;
  if (SkipPodA && letter == QLatin1Char('A')) return -1;
  const int n = LeadingDigits(t.mid(1));
  if (n < 0 || n > 31) return -1;
  const int value = (letter.unicode() - 'A') * 32 + n;
  return SkipPodA ? value - 32 : value;
}

QValidator::State ZqSpinBox::validate(QString& text, int&) const {
  return ChannelOfText(text) >= 0 ? QValidator::Acceptable : QValidator::Invalid;
}

int ZqSpinBox::valueFromText(const QString& text) const { return qMax(0, ChannelOfText(text)); }

QString ZqSpinBox::textFromValue(int value) const {
  if (PodCount >= 2) return DsoChannelName(value, SkipPodA, 0);
  if (ZeroPadWidth == -1) return QString::number(value);
  return QString::asprintf("%0*d", ZeroPadWidth, value);
}
