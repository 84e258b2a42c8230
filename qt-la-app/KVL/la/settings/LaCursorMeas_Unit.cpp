#include "la/settings/LaCursorMeas_Unit.h"

#include "core/ValueFormat.h"
#include "la/settings/CursorColours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

LaCursorMeas_Unit::LaCursorMeas_Unit(int index, QWidget* parent)
    : QWidget(parent), m_iIndex(index), m_pMenu(new QMenu(this)) {
  setObjectName(QString("LaCursorMeas_Unit%1").arg(index));
  // Unit 0 measures A to B, unit 1 B to C, the others C to D.
  m_iFirst = qMin(index, 2);
  m_iSecond = m_iFirst + 1;
  setFixedSize(112, 26);
  setFont(QFont("Arial", 7));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* buttons = new QVBoxLayout();
  buttons->setSpacing(0);
  QFont letter("Arial", 6);
  letter.setBold(true);
  pbCursorA = new QToolButton(this);
  pbCursorA->setObjectName("pbCursorA");
  pbCursorB = new QToolButton(this);
  pbCursorB->setObjectName("pbCursorB");
  for (QToolButton* b : {pbCursorA, pbCursorB}) {
    b->setFixedSize(12, 12);
    b->setFont(letter);
    buttons->addWidget(b);
  }
  row->addLayout(buttons);
  lbValue = new QLabel(this);
  lbValue->setObjectName("lbValue");
  lbValue->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  lbValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(lbValue, 1);
  QMetaObject::connectSlotsByName(this);
  RefreshButtons();
}

void LaCursorMeas_Unit::RefreshButtons() {
  pbCursorA->setText(QString(QChar('A' + m_iFirst)));
  pbCursorA->setStyleSheet(CursorColours::StyleSheet(m_iFirst));
  pbCursorB->setText(QString(QChar('A' + m_iSecond)));
  pbCursorB->setStyleSheet(CursorColours::StyleSheet(m_iSecond));
}

void LaCursorMeas_Unit::SetCursorInfo(LPCURSOR_INFO lpCursorInfo) {
  m_pCursorInfo = lpCursorInfo;
  m_pMenu->clear();
  if (m_pCursorInfo)
    for (int i = 0; i < CURSOR_INFO::kCount; ++i)
      if (m_pCursorInfo->enabled[i]) m_pMenu->addAction(tr("Cursor %1").arg(QChar('A' + i)));
  UpdateValue();
}

void LaCursorMeas_Unit::SetCursors(int first, int second) {
  m_iFirst = qBound(0, first, 25);
  m_iSecond = qBound(0, second, 25);
  RefreshButtons();
  UpdateValue();
}

void LaCursorMeas_Unit::GetCursors(int* first, int* second) const {
  if (first) *first = m_iFirst;
  if (second) *second = m_iSecond;
}

void LaCursorMeas_Unit::SetMode(int mode) {
  m_iMode = mode;
  UpdateValue();
}

void LaCursorMeas_Unit::SetSampleRate(quint64 hz) {
  m_u64SampleRate = hz;
  UpdateValue();
}

void LaCursorMeas_Unit::SetValueFont(const QFont& font) { lbValue->setFont(font); }

QString LaCursorMeas_Unit::ValueText() const { return lbValue->text(); }

void LaCursorMeas_Unit::UpdateValue() {
  if (!m_pCursorInfo) return;
  if (!m_pCursorInfo->enabled[m_iFirst] || !m_pCursorInfo->enabled[m_iSecond]) {
    lbValue->setText("---");
    return;
  }
  const double d = double(m_pCursorInfo->time[m_iSecond] - m_pCursorInfo->time[m_iFirst]);
  switch (m_iMode) {
    case 0:
      lbValue->setText(d == 0 ? QString("---") : FormatFrequency(std::fabs(1e12 / d), 3));
      break;
    case 2:
      lbValue->setText(QString::number(qint64(std::fabs(double(m_u64SampleRate) * d / 1e12))));
      break;
    default:
      lbValue->setText(FormatTimeValue(d, 6, true));
      break;
  }
}

int LaCursorMeas_Unit::CursorFromMenuText(const QString& text) {
  const QString prefix = tr("Cursor %1").arg(QString());
  if (!text.startsWith(prefix) || text.size() <= prefix.size()) return -1;
  const int index = text.at(prefix.size()).toUpper().unicode() - 'A';
  return index >= 0 && index <= 25 ? index : -1;
}

void LaCursorMeas_Unit::on_pbCursorA_clicked() {
  connect(m_pMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuASelected, Qt::UniqueConnection);
  const QPoint at = pbCursorA->mapToGlobal(QPoint(0, 0));
  m_pMenu->popup(QPoint(at.x(), at.y() - m_pMenu->sizeHint().height()));
}

void LaCursorMeas_Unit::on_pbCursorB_clicked() {
  connect(m_pMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuBSelected, Qt::UniqueConnection);
  const QPoint at = pbCursorB->mapToGlobal(QPoint(0, 0));
  m_pMenu->popup(QPoint(at.x(), at.y() - m_pMenu->sizeHint().height()));
}

void LaCursorMeas_Unit::onCursorMenuASelected(QAction* pAction) {
  disconnect(m_pMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuASelected);
  const int c = pAction ? CursorFromMenuText(pAction->text()) : -1;
  if (c >= 0) m_iFirst = c;
  RefreshButtons();
  UpdateValue();
}

void LaCursorMeas_Unit::onCursorMenuBSelected(QAction* pAction) {
  disconnect(m_pMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuBSelected);
  const int c = pAction ? CursorFromMenuText(pAction->text()) : -1;
  if (c >= 0) m_iSecond = c;
  RefreshButtons();
  UpdateValue();
}
