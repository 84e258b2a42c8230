#include "trigger/clauseui/ClauseAdvSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/TriggerClockRate.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

constexpr int kReached = 2;
constexpr int kNotYet = 3;

// A timer's time with three decimals in the largest unit that keeps it at
// 1 or more ("5.000us"), so that both timers read alike.
QString TimerTimeText(double ps) {
  static const char* const units[] = {"ps", "ns", "us", "ms", "s"};
  int unit = 0;
  while (ps >= 1000.0 && unit < 4) {
    ps /= 1000.0;
    ++unit;
  }
  return QString::number(ps, 'f', 3) + QLatin1String(units[unit]);
}

void SetTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Text, c);
    p.setColor(group, QPalette::ButtonText, c);
  }
  w->setPalette(p);
}

}  // namespace

ClauseAdvSetting::ClauseAdvSetting(const uint8_t* clause, int state, uint64_t sampleRate, QWidget* parent)
    : QWidget(parent) {
  setObjectName("ClauseAdvSetting");
  setWindowTitle(tr("Form"));
  resize(272, 255);
  const uint64_t clock = TriggerClockRate(sampleRate);
  m_clockPeriod = clock ? int(1000000000000ull / clock) : 0;

  const QFont font("Arial", 9);
  auto* top = new QVBoxLayout(this);
  m_gbTimerCondition = new QGroupBox(tr("Timer Condition"), this);
  m_gbTimerCondition->setObjectName("gbTimerCondition");
  m_gbTimerCondition->setFont(font);
  auto* timers = new QVBoxLayout(m_gbTimerCondition);
  auto timerRow = [&](const QString& text, const char* ck, const char* cb, const char* lb, QCheckBox** check,
                      QComboBox** combo, QLabel** label) {
    auto* row = new QHBoxLayout;
    *check = new QCheckBox(text, m_gbTimerCondition);
    (*check)->setObjectName(ck);
    *combo = new QComboBox(m_gbTimerCondition);
    (*combo)->setObjectName(cb);
    (*combo)->setStyleSheet(QString());
    *label = new QLabel(tr("TextLabel"), m_gbTimerCondition);
    (*label)->setObjectName(lb);
    row->addWidget(*check);
    row->addWidget(*combo);
    row->addWidget(*label);
    timers->addLayout(row);
  };
  timerRow(tr("AND Timer 1 "), "ckTimer1", "cbTimer1Cond", "lbTimer1Time", &m_ckTimer1, &m_cbTimer1Cond,
           &m_lbTimer1Time);
  timerRow(tr("AND Timer 2"), "ckTimer2", "cbTimer2Cond", "lbTimer2Time", &m_ckTimer2, &m_cbTimer2Cond,
           &m_lbTimer2Time);
  top->addWidget(m_gbTimerCondition);

  m_gbConditionFit = new QGroupBox(tr("If the condition is true, then..."), this);
  m_gbConditionFit->setObjectName("gbConditionFit");
  m_gbConditionFit->setFont(font);
  auto* actions = new QVBoxLayout(m_gbConditionFit);
  auto check = [&](const QString& text, const char* name) {
    auto* c = new QCheckBox(text, m_gbConditionFit);
    c->setObjectName(name);
    actions->addWidget(c);
    return c;
  };
  m_ckRstCnt1 = check(tr("Reset Counter 1"), "ckRstCnt1");
  m_ckRstCnt2 = check(tr("Reset Counter 2"), "ckRstCnt2");
  m_ckRstTimer1 = check(tr("Start Timer 1 from reset"), "ckRstTimer1");
  m_ckRstTimer2 = check(tr("Start Timer 2 from reset"), "ckRstTimer2");
  top->addWidget(m_gbConditionFit);

  m_loading = true;
  FillCodes(m_cbTimer1Cond);
  FillCodes(m_cbTimer2Cond);
  QMetaObject::connectSlotsByName(this);
  LoadState(clause, state);
}

void ClauseAdvSetting::FillCodes(QComboBox* box) {
  box->addItem(">=", kReached);
  box->setItemData(0, QColor(34, 177, 36), Qt::ForegroundRole);
  box->addItem("<", kNotYet);
  box->setItemData(1, QColor(255, 0, 0), Qt::ForegroundRole);
}

void ClauseAdvSetting::SelectCode(QComboBox* box, int code) {
  const int i = box->findData(code);
  if (i >= 0) box->setCurrentIndex(i);
}

void ClauseAdvSetting::LoadState(const uint8_t* clause, int state) {
  m_loading = true;
  if (clause && state >= 0 && state < 8) {
    const uint8_t* entry = clause + LaTrigRecord::kClauseStateEntries + LaTrigRecord::kStateEntrySize * state;
    const uint16_t w = LeBytes::Get16(entry + 1);
    const int t1 = w & 3;
    const int t2 = (w >> 2) & 3;
    if (t1 >= kReached) SelectCode(m_cbTimer1Cond, t1);
    m_ckTimer1->setChecked(t1 >= kReached);
    if (t2 >= kReached) SelectCode(m_cbTimer2Cond, t2);
    m_ckTimer2->setChecked(t2 >= kReached);
    m_ckRstTimer1->setChecked(w & (1u << 10));
    m_ckRstTimer2->setChecked(w & (1u << 11));
    m_ckRstCnt1->setChecked(w & (1u << 14));
    m_ckRstCnt2->setChecked(w & (1u << 15));
    for (int k = 0; k < 2; ++k) {
      const uint64_t ticks = LeBytes::Get64(clause + LaTrigRecord::kClauseTimerValues + 8 * k);
      (k == 0 ? m_lbTimer1Time : m_lbTimer2Time)
          ->setText(TimerTimeText(double(m_clockPeriod) * double(ticks)));
    }
  }
  RefreshControls();
  m_loading = false;
}

void ClauseAdvSetting::Report() {
  if (m_loading) return;
  const int t1 = m_ckTimer1->isChecked() ? m_cbTimer1Cond->currentData().toInt() : 0;
  const int t2 = m_ckTimer2->isChecked() ? m_cbTimer2Cond->currentData().toInt() : 0;
  const int actions = (m_ckRstCnt1->isChecked() ? 1 : 0) | (m_ckRstCnt2->isChecked() ? 2 : 0) |
                      (m_ckRstTimer1->isChecked() ? 4 : 0) | (m_ckRstTimer2->isChecked() ? 8 : 0);
  emit sigUpdateAdvSetting(t1, t2, actions);
}

void ClauseAdvSetting::RefreshControls() {
  const bool on1 = m_ckTimer1->isChecked();
  const bool on2 = m_ckTimer2->isChecked();
  m_cbTimer1Cond->setEnabled(on1);
  m_lbTimer1Time->setEnabled(on1);
  m_cbTimer2Cond->setEnabled(on2);
  m_lbTimer2Time->setEnabled(on2);
  for (QComboBox* box : {m_cbTimer1Cond, m_cbTimer2Cond}) {
    const QColor c = !box->isEnabled()                        ? QColor(Qt::gray)
                     : box->currentData().toInt() == kReached ? QColor(34, 177, 36)
                                                              : QColor(255, 0, 0);
    SetTextColour(box, c);
  }
}

void ClauseAdvSetting::on_ckTimer1_clicked() {
  Report();
  RefreshControls();
}
void ClauseAdvSetting::on_ckTimer2_clicked() {
  Report();
  RefreshControls();
}
void ClauseAdvSetting::on_cbTimer1Cond_currentIndexChanged(int) {
  Report();
  RefreshControls();
}
void ClauseAdvSetting::on_cbTimer2Cond_currentIndexChanged(int) {
  Report();
  RefreshControls();
}
void ClauseAdvSetting::on_ckRstCnt1_clicked() { Report(); }
void ClauseAdvSetting::on_ckRstCnt2_clicked() { Report(); }
void ClauseAdvSetting::on_ckRstTimer1_clicked() { Report(); }
void ClauseAdvSetting::on_ckRstTimer2_clicked() { Report(); }
