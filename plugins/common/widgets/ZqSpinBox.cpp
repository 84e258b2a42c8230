#include "ZqSpinBox.h"

ZqSpinBox::ZqSpinBox(QWidget* parent) : QSpinBox(parent) {}

void ZqSpinBox::SetNaming(bool podLetters, bool secondSeries, bool scopeNaming) {
  podLetters_ = podLetters;
  secondSeries_ = secondSeries;
  scopeNaming_ = scopeNaming;
  numberedNaming_ = 0;
  update();
}

void ZqSpinBox::SetNumberedNaming(bool laSeries, bool scope) {
  if (scope) {
    numberedNaming_ = 0;
    podLetters_ = 0;
    secondSeries_ = 0;
    scopeNaming_ = 1;
  } else {
    numberedNaming_ = 1;
    podLetters_ = 1;
    secondSeries_ = laSeries;
    scopeNaming_ = 0;
  }
  update();
}

void ZqSpinBox::ApplyDisplayFlags(const _PLUGINCFG* cfg) { ApplyChannelNaming(this, cfg); }

void ApplyChannelNaming(ZqSpinBox* spinBox, const _PLUGINCFG* cfg) {
  if (!spinBox || !cfg) return;
  const uint32_t flags = cfg->flags;
  if (flags & (1u << 16))
    spinBox->SetNumberedNaming(flags & (1u << 11), flags & (1u << 8));
  else
    spinBox->SetNaming(flags & (1u << 12), flags & (1u << 11), flags & (1u << 8));
}

QString ZqSpinBox::ChannelText(int v) const {
  if (numberedNaming_) return QString::asprintf(secondSeries_ ? " LA-%02d" : " PX-%02d", v % 32);
  if (podLetters_) return QString::asprintf(" %c%d", char((secondSeries_ ? 'B' : 'A') + v / 32), v % 32);
  if (scopeNaming_) return QString(" DSO %1").arg(v + 1);
  return QString(" CH %1").arg(v);
}

QString ZqSpinBox::textFromValue(int value) const {
  if (displayMode_ == 1) return QString::asprintf(" %d bit", value);
  return ChannelText(value);
}

// Typed text is read back by matching it against the names of the range.
int ZqSpinBox::valueFromText(const QString& text) const {
  const QString wanted = text.trimmed();
  for (int v = minimum(); v <= maximum(); ++v)
    if (textFromValue(v).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return v;
  return value();
}

QValidator::State ZqSpinBox::validate(QString& text, int& pos) const {
  (void)pos;
  const QString wanted = text.trimmed();
  for (int v = minimum(); v <= maximum(); ++v) {
    const QString name = textFromValue(v).trimmed();
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return QValidator::Acceptable;
    if (name.startsWith(wanted, Qt::CaseInsensitive)) return QValidator::Intermediate;
  }
  return QValidator::Invalid;
}
