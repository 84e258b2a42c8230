#include "trigger/sweep/AdvTrigSetting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "trigger/clauseui/TriggerResources.h"

AdvTrigSetting::AdvTrigSetting(QWidget* parent) : QDialog(parent) {
  InitTriggerResources();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Dialog"));
  setFont(QFont("Arial", 9));
  resize(511, 437);
  auto* top = new QVBoxLayout(this);

  m_gbAdjTimer = new QGroupBox(tr("Adjust Timer value after each capture"), this);
  m_gbAdjTimer->setObjectName("gbAdjTimer");
  m_gbAdjTimer->setCheckable(true);
  m_gbAdjTimer->setChecked(false);
  auto* tg = new QGridLayout(m_gbAdjTimer);
  auto timeRow = [&](int row, const QString& text, const char* edName, const char* bnName, QLineEdit** ed,
                     QPushButton** bn) {
    tg->addWidget(new QLabel(text, m_gbAdjTimer), row, 0);
    *ed = new QLineEdit(m_gbAdjTimer);
    (*ed)->setObjectName(edName);
    tg->addWidget(*ed, row, 1);
    *bn = new QPushButton(tr("ms"), m_gbAdjTimer);
    (*bn)->setObjectName(bnName);
    tg->addWidget(*bn, row, 2);
  };
  timeRow(1, tr("Min. Timer Value"), "edMinTime", "bnMinTimeUnit", &m_edMinTime, &m_bnMinTimeUnit);
  timeRow(2, tr("Max. Timer Value"), "edMaxTime", "bnMaxTimeUnit", &m_edMaxTime, &m_bnMaxTimeUnit);
  timeRow(3, tr("Value Inc. Step"), "edTimeStep", "bnTimeStepUnit", &m_edTimeStep, &m_bnTimeStepUnit);
  m_ckRandomTime = new QCheckBox(tr("Select random value with the specified time value range"), m_gbAdjTimer);
  m_ckRandomTime->setObjectName("ckRandomTime");
  tg->addWidget(m_ckRandomTime, 4, 0, 1, 3);
  m_lbTimeRand = new QLabel(tr("Random Test Count"), m_gbAdjTimer);
  m_lbTimeRand->setObjectName("lbTimeRand");
  m_spTimeRandCount = new QSpinBox(m_gbAdjTimer);
  m_spTimeRandCount->setObjectName("spTimeRandCount");
  tg->addWidget(m_lbTimeRand, 5, 0);
  tg->addWidget(m_spTimeRandCount, 5, 1);
  top->addWidget(m_gbAdjTimer);

  m_gbAdjCounter = new QGroupBox(tr("Adjust Counter value after each capture"), this);
  m_gbAdjCounter->setObjectName("gbAdjCounter");
  m_gbAdjCounter->setCheckable(true);
  m_gbAdjCounter->setChecked(false);
  auto* cg = new QGridLayout(m_gbAdjCounter);
  cg->addWidget(new QLabel(tr("Min. Counter Value"), m_gbAdjCounter), 0, 0);
  m_spMinCounter = new QSpinBox(m_gbAdjCounter);
  m_spMinCounter->setObjectName("spMinCounter");
  cg->addWidget(m_spMinCounter, 0, 1);
  cg->addWidget(new QLabel(tr("Max. Counter Value"), m_gbAdjCounter), 1, 0);
  m_spMaxCounter = new QSpinBox(m_gbAdjCounter);
  m_spMaxCounter->setObjectName("spMaxCounter");
  cg->addWidget(m_spMaxCounter, 1, 1);
  m_ckRandCounter =
      new QCheckBox(tr("Select random value within the specified counter value range"), m_gbAdjCounter);
  m_ckRandCounter->setObjectName("ckRandCounter");
  cg->addWidget(m_ckRandCounter, 2, 0, 1, 2);
  m_lbCounterRand = new QLabel(tr("Random Test Count"), m_gbAdjCounter);
  m_lbCounterRand->setObjectName("lbCounterRand");
  m_spCounterRandCount = new QSpinBox(m_gbAdjCounter);
  m_spCounterRandCount->setObjectName("spCounterRandCount");
  cg->addWidget(m_lbCounterRand, 3, 0);
  cg->addWidget(m_spCounterRandCount, 3, 1);
  top->addWidget(m_gbAdjCounter);

  m_ckManualStop = new QCheckBox(tr("Manual Stop Only"), this);
  m_ckManualStop->setObjectName("ckManualStop");
  top->addWidget(m_ckManualStop);
  auto* row = new QHBoxLayout;
  m_bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  m_bnOK->setObjectName("bnOK");
  m_bnOK->setMinimumSize(93, 31);
  m_bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  m_bnCancel->setObjectName("bnCancel");
  m_bnCancel->setMinimumSize(93, 31);
  row->addStretch();
  row->addWidget(m_bnOK);
  row->addWidget(m_bnCancel);
  top->addLayout(row);
  QMetaObject::connectSlotsByName(this);
}

QString AdvTrigSetting::UnitText(int unit) {
  static const char* const texts[] = {"ns", "us", "ms", "s"};
  return unit >= 1 && unit <= 4 ? QString::fromLatin1(texts[unit - 1]) : QString();
}

void AdvTrigSetting::ShowTime(QLineEdit* edit, int64_t v, int* unit) {
  *unit = 1;
  while (v > 999 && v % 1000 == 0 && *unit < 4) {
    v /= 1000;
    ++*unit;
  }
  edit->setText(QString::number(v));
}

void AdvTrigSetting::ShowSettings(const AdvTrigParams& p) {
  m_params = p;
  m_gbAdjTimer->setChecked(p.flags & AdvTrigParams::kAdjustTimer);
  m_gbAdjCounter->setChecked(p.flags & AdvTrigParams::kAdjustCounter);
  m_ckRandomTime->setChecked(p.flags & AdvTrigParams::kRandomTimer);
  m_ckRandCounter->setChecked(p.flags & AdvTrigParams::kRandomCounter);
  m_ckManualStop->setChecked(p.flags & AdvTrigParams::kManualStop);
  m_spMinCounter->setRange(1, 30000);
  m_spMaxCounter->setRange(1, 30000);
  m_spTimeRandCount->setRange(0, 1000000);
  m_spCounterRandCount->setRange(0, 1000000);
  m_spMinCounter->setValue(p.countMin);
  m_spMaxCounter->setValue(p.countMax);
  m_spTimeRandCount->setValue(p.timeRandCount);
  m_spCounterRandCount->setValue(p.countRandCount);
  ShowTime(m_edMinTime, p.timeLower, &m_units[0]);
  ShowTime(m_edMaxTime, p.timeUpper, &m_units[1]);
  ShowTime(m_edTimeStep, p.timeStep, &m_units[2]);
  UpdateUnitsAndEnables();
}

void AdvTrigSetting::UpdateUnitsAndEnables() {
  m_bnMinTimeUnit->setText(UnitText(m_units[0]));
  m_bnMaxTimeUnit->setText(UnitText(m_units[1]));
  m_bnTimeStepUnit->setText(UnitText(m_units[2]));
  m_lbTimeRand->setEnabled(m_ckRandomTime->isChecked());
  m_spTimeRandCount->setEnabled(m_ckRandomTime->isChecked());
  m_lbCounterRand->setEnabled(m_ckRandCounter->isChecked());
  m_spCounterRandCount->setEnabled(m_ckRandCounter->isChecked());
}

void AdvTrigSetting::on_bnMinTimeUnit_clicked() {
  m_units[0] = m_units[0] % 4 + 1;
  UpdateUnitsAndEnables();
}
void AdvTrigSetting::on_bnMaxTimeUnit_clicked() {
  m_units[1] = m_units[1] % 4 + 1;
  UpdateUnitsAndEnables();
}
void AdvTrigSetting::on_bnTimeStepUnit_clicked() {
  m_units[2] = m_units[2] % 4 + 1;
  UpdateUnitsAndEnables();
}

bool AdvTrigSetting::ParseTimeText(const QString& text, int unit, int64_t* ns) {
  if (unit < 1 || unit > 4) return false;
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *ns = 0;
    return true;
  }
  const int point = t.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? t : t.left(point);
  const QString fraction = point < 0 ? QString() : t.mid(point + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return false;
  for (const QChar c : whole + fraction)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // Exact decimal arithmetic: digits of the fraction finer than 1 ns are cut.
  const int scaleDigits = 3 * (unit - 1);
  const QString digits = whole + fraction.left(scaleDigits).leftJustified(scaleDigits, QLatin1Char('0'));
  uint64_t v = 0;
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
  for (const QChar c : digits) {
    const uint64_t d = uint64_t(c.unicode() - '0');
    if (v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  *ns = int64_t(v);
  return true;
}

void AdvTrigSetting::on_bnOK_clicked() {
  AdvTrigParams p;
  p.flags = (m_gbAdjTimer->isChecked() ? AdvTrigParams::kAdjustTimer : 0) |
            (m_gbAdjCounter->isChecked() ? AdvTrigParams::kAdjustCounter : 0) |
            (m_ckRandomTime->isChecked() ? AdvTrigParams::kRandomTimer : 0) |
            (m_ckRandCounter->isChecked() ? AdvTrigParams::kRandomCounter : 0) |
            (m_ckManualStop->isChecked() ? AdvTrigParams::kManualStop : 0);
  p.countMin = m_spMinCounter->value();
  p.countMax = m_spMaxCounter->value();
  p.timeRandCount = m_spTimeRandCount->value();
  p.countRandCount = m_spCounterRandCount->value();
  const struct {
    QLineEdit* edit;
    int unit;
    int64_t* out;
  } fields[] = {{m_edMinTime, m_units[0], &p.timeLower},
                {m_edMaxTime, m_units[1], &p.timeUpper},
                {m_edTimeStep, m_units[2], &p.timeStep}};
  for (const auto& f : fields) {
    if (ParseTimeText(f.edit->text(), f.unit, f.out)) continue;
    QMessageBox::warning(this, windowTitle(),
                         tr("\"%1\" is not a time of 0 or more that fits the timer.").arg(f.edit->text()));
    f.edit->setFocus();
    f.edit->selectAll();
    return;
  }
  if (p.timeLower > p.timeUpper) std::swap(p.timeLower, p.timeUpper);
  if (p.countMin > p.countMax) std::swap(p.countMin, p.countMax);
  if (p.timeUpper < 5) p.timeUpper = 5;
  if (p.timeStep < 5) p.timeStep = 5;
  m_params = p;
  SaveAdvTrigParams(p);
  accept();
}
