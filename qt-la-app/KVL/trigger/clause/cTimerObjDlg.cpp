#include "trigger/clause/cTimerObjDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "trigger/clause/cTimerObj.h"

namespace {
const char* const kUnitNames[4] = {"ns", "us", "ms", "S"};
const uint64_t kUnitScale[4] = {1ull, 1000ull, 1000000ull, 1000000000ull};
}  // namespace

cTimerObjDlg::cTimerObjDlg(cTimerObj* timer, QWidget* parent) : QWidget(parent), m_timer(timer) {
  setWindowTitle(tr("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(361, 337);
  setFont(QFont(QStringLiteral("Arial"), 9));

  auto* grid = new QGridLayout(this);
  auto* label = new QLabel(tr("Delay Time"), this);
  label->setObjectName(QStringLiteral("label"));
  m_edTime = new QLineEdit(this);
  m_edTime->setObjectName(QStringLiteral("edTime"));
  m_pbTimeUnit = new QPushButton(this);
  m_pbTimeUnit->setObjectName(QStringLiteral("pbTimeUnit"));
  m_pbTimeUnit->setMinimumWidth(30);
  m_pbTimeUnit->setStyleSheet(QStringLiteral("padding: 2px;\nborder: 1px solid gray;\n"));
  m_lbMin = new QLabel(tr("Minimum 15 ns"), this);
  m_lbMin->setObjectName(QStringLiteral("lbMin"));
  m_lbMax = new QLabel(tr("Maximum 8 Days"), this);
  m_lbMax->setObjectName(QStringLiteral("lbMax"));
  m_lbStep = new QLabel(tr("Step 5 ns"), this);
  m_lbStep->setObjectName(QStringLiteral("lbStep"));
  grid->addWidget(label, 0, 0);
  grid->addWidget(m_edTime, 0, 1);
  grid->addWidget(m_pbTimeUnit, 0, 2);
  grid->addWidget(m_lbMin, 1, 1);
  grid->addWidget(m_lbMax, 2, 1);
  grid->addWidget(m_lbStep, 3, 1);

  QMetaObject::connectSlotsByName(this);
  connect(m_pbTimeUnit, &QPushButton::clicked, this, &cTimerObjDlg::onTimeUnitClicked);

  if (m_timer && m_timer->enabled()) {
    m_value = m_timer->value();
    m_unit = BestUnit(m_value);
  }
  ShowValue();
}

int cTimerObjDlg::BestUnit(uint64_t ns) {
  if (ns == 0) return 0;
  for (int u = 3; u >= 1; --u)
    if (ns % kUnitScale[u] == 0) return u;
  return 0;
}

QString cTimerObjDlg::FormatInUnit(uint64_t ns, int unit) {
  if (unit <= 0 || unit > 3) return QString::number(ns);
  const uint64_t scale = kUnitScale[unit];
  return QStringLiteral("%1.%2").arg(ns / scale).arg(ns % scale, 3 * unit, 10, QLatin1Char('0'));
}

uint64_t cTimerObjDlg::ParseInUnit(const QString& text, int unit) {
  const QString t = text.trimmed();
  if (unit <= 0 || unit > 3) {
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok);
    return ok ? v : 0;
  }
  // Decimal texts are scaled digit by digit so that 1.234 us is 1234 ns,
  // not the 1233 a binary floating-point product can give.
  const int dot = t.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? t : t.left(dot);
  QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
  bool okWhole = whole.isEmpty(), okFraction = fraction.isEmpty();
  uint64_t w = 0;
  if (!whole.isEmpty()) w = whole.toULongLong(&okWhole);
  const int digits = 3 * unit;
  fraction = fraction.left(digits).leftJustified(digits, QLatin1Char('0'));
  uint64_t f = fraction.toULongLong(&okFraction);
  if (!okWhole || !okFraction) {
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d > 0 ? uint64_t(d * double(kUnitScale[unit])) : 0;
  }
  return w * kUnitScale[unit] + f;
}

QString cTimerObjDlg::FormatStep(double ns) {
  const double rounded = std::round(ns * 100.0) / 100.0;
  return QString::number(rounded, 'g', 15);
}

void cTimerObjDlg::ShowValue() {
  m_edTime->setText(FormatInUnit(m_value, m_unit));
  m_pbTimeUnit->setText(QString::fromLatin1(kUnitNames[m_unit]));
}

void cTimerObjDlg::ShowDefault() {
  m_value = 5;
  m_unit = 0;
  ShowValue();
}

void cTimerObjDlg::ShowObjectValue() {
  if (!m_timer) return;
  m_step = m_timer->step();
  if (m_timer->enabled()) {
    m_value = m_timer->value();
    m_unit = BestUnit(m_value);
  } else {
    m_value = 5;
    m_unit = 0;
  }
  ShowValue();
  m_lbMin->setText(tr("Minimum ") + FormatStep(3 * m_step) + QStringLiteral(" ns"));
  m_lbStep->setText(tr("Step ") + FormatStep(m_step) + QStringLiteral(" ns"));
}

void cTimerObjDlg::OnBnClickedOk() { m_value = ParseInUnit(m_edTime->text(), m_unit); }

void cTimerObjDlg::onTimeUnitClicked() {
  m_unit = (m_unit + 1) % 4;
  m_edTime->setText(FormatInUnit(m_value, m_unit));
  m_pbTimeUnit->setText(QString::fromLatin1(kUnitNames[m_unit]));
  m_value = ParseInUnit(m_edTime->text(), m_unit);
  if (m_timer) {
    m_timer->setValue(m_value);
    m_timer->setEnabled(true);
  }
}

void cTimerObjDlg::on_edTime_editingFinished() {
  m_value = ParseInUnit(m_edTime->text(), m_unit);
  if (m_timer) {
    m_timer->setValue(m_value);
    m_timer->setEnabled(true);
  }
}
