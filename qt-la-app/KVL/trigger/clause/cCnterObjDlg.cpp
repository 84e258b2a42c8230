#include "trigger/clause/cCnterObjDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "trigger/clause/cCounterObj.h"

cCnterObjDlg::cCnterObjDlg(cCounterObj* counter, QWidget* parent) : QWidget(parent), m_counter(counter) {
  setWindowTitle(tr("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(386, 429);
  QFont f = font();
  f.setFamily(QStringLiteral("Arial"));
  setFont(f);

  auto* v = new QVBoxLayout(this);
  v->addStretch();
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(tr("Loop"), this);
  label->setObjectName(QStringLiteral("label"));
  m_spin = new QSpinBox(this);
  m_spin->setObjectName(QStringLiteral("spinBox"));
  m_spin->setRange(1, 32767);
  auto* label2 = new QLabel(tr("Time(s)"), this);
  label2->setObjectName(QStringLiteral("label_2"));
  row->addWidget(label);
  row->addWidget(m_spin);
  row->addWidget(label2);
  v->addLayout(row);
  auto* limits = new QHBoxLayout;
  auto* column = new QVBoxLayout;
  auto* label3 = new QLabel(tr("Minimum: 1 time"), this);
  label3->setObjectName(QStringLiteral("label_3"));
  auto* label4 = new QLabel(tr("Maximum: 32767 times"), this);
  label4->setObjectName(QStringLiteral("label_4"));
  column->addWidget(label3);
  column->addWidget(label4);
  limits->addLayout(column);
  limits->addStretch();
  v->addLayout(limits);
  v->addStretch();

  if (m_counter && m_counter->enabled())
    ShowObjectValue();
  else
    ShowDefault();
}

void cCnterObjDlg::TakeValue() {
  m_count = std::max(0, m_spin->value() - 1);
  if (m_counter) {
    m_counter->setValue(uint32_t(m_count));
    m_counter->setEnabled(true);
  }
}

void cCnterObjDlg::ShowDefault() {
  m_count = 0;
  m_spin->setValue(1);
}

void cCnterObjDlg::ShowObjectValue() {
  // A damaged record can hold any value: the spin box bounds what is shown.
  const uint32_t v = m_counter ? m_counter->value() : 0;
  m_count = int(std::min<uint32_t>(v, 32766));
  m_spin->setValue(m_count + 1);
}
