#include "la/settings/StateSettingUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "la/settings/LaStateSetItemDelegate.h"
#include "trigger/level/TrigSprite.h"

namespace {
constexpr int kQualifierWords[4] = {
    StateClockSetting::kQualifierAHighOffset, StateClockSetting::kQualifierALowOffset,
    StateClockSetting::kQualifierBHighOffset, StateClockSetting::kQualifierBLowOffset};

bool Bit(const StateClockSetting* r, int wordOffset, int bit) {
  return (LeBytes::Get64(r->bytes + wordOffset) >> bit) & 1;
}

void SetBit(StateClockSetting* r, int wordOffset, int bit, bool on) {
  uint64_t w = LeBytes::Get64(r->bytes + wordOffset);
  w = on ? (w | (uint64_t(1) << bit)) : (w & ~(uint64_t(1) << bit));
  LeBytes::Put64(r->bytes + wordOffset, w);
}

QString CellText(bool high, bool low) {
  if (high && !low) return QStringLiteral("1");
  if (!high && low) return QStringLiteral("0");
  return QStringLiteral("X");
}
}  // namespace

StateSettingUnit::StateSettingUnit(int clockInputCount, int index, QWidget* parent)
    : QWidget(parent),
      m_count(std::clamp(clockInputCount, 1, StateClockSetting::kMaxClockInputs)),
      m_index(index) {
  resize(499, 59);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  m_ckClkName = new QCheckBox(
      QStringLiteral("CK %1\r\n(Slot %2, CK%3)").arg(index).arg(QChar(char('A' + index / 2))).arg(index % 2),
      this);
  m_ckClkName->setObjectName(QStringLiteral("ckClkName"));
  m_ckClkName->setFont(QFont(QStringLiteral("Arial")));
  m_cbClockCond = new QComboBox(this);
  m_cbClockCond->setObjectName(QStringLiteral("cbClockCond"));
  for (int kind = KindLevel; kind <= KindEither; ++kind)
    m_cbClockCond->addItem(QIcon(TrigSprite::MaskedCell(kind, 0)), QString(), kind);
  m_lbAnd = new QLabel(tr("AND"), this);
  m_lbAnd->setObjectName(QStringLiteral("lbAnd"));
  m_lbAnd->setAlignment(Qt::AlignCenter);
  m_frame = new QFrame(this);
  m_frame->setObjectName(QStringLiteral("frame"));
  m_frame->setFrameShape(QFrame::Box);
  auto* inner = new QHBoxLayout(m_frame);
  inner->setContentsMargins(0, 1, 0, 1);
  m_delegate = new LaStateSetItemDelegate(this);
  m_modelA = new QStandardItemModel(1, m_count, this);
  m_modelB = new QStandardItemModel(1, m_count, this);
  m_tbSettingA = MakeTable("tbSettingA", m_modelA);
  m_ckOR = new QCheckBox(tr("OR"), m_frame);
  m_ckOR->setObjectName(QStringLiteral("ckOR"));
  m_tbSettingB = MakeTable("tbSettingB", m_modelB);
  inner->addWidget(m_tbSettingA);
  inner->addWidget(m_ckOR);
  inner->addWidget(m_tbSettingB);
  row->addWidget(m_ckClkName);
  row->addWidget(m_cbClockCond);
  row->addWidget(m_lbAnd);
  row->addWidget(m_frame);
  QMetaObject::connectSlotsByName(this);
  UpdateControls();
}

QTableView* StateSettingUnit::MakeTable(const char* name, QStandardItemModel* model) {
  auto* t = new QTableView(m_frame);
  t->setObjectName(QString::fromLatin1(name));
  QStringList headers;
  for (int c = 0; c < m_count; ++c) {
    headers << QStringLiteral("CK%1").arg(c);
    auto* item = new QStandardItem(QStringLiteral("X"));
    item->setTextAlignment(Qt::AlignCenter);
    model->setItem(0, c, item);
  }
  model->setHorizontalHeaderLabels(headers);
  t->setModel(model);
  t->setItemDelegate(m_delegate);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStyleSheet(QStringLiteral("font: arial; font-size: 9pt;"));
  t->horizontalHeader()->setMinimumSectionSize(25);
  const int width = t->fontMetrics().horizontalAdvance(QStringLiteral("CK 8")) + 4;
  for (int c = 0; c < m_count; ++c) {
    t->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    t->setColumnWidth(c, width);
  }
  t->setRowHeight(0, 25);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  t->setMaximumHeight(55);
  t->setEditTriggers(QAbstractItemView::AllEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  return t;
}

int StateSettingUnit::edgeKind() const { return m_cbClockCond->currentData().toInt(); }

QString StateSettingUnit::cellA(int c) const {
  return m_modelA->item(0, c) ? m_modelA->item(0, c)->text() : QString();
}

QString StateSettingUnit::cellB(int c) const {
  return m_modelB->item(0, c) ? m_modelB->item(0, c)->text() : QString();
}

void StateSettingUnit::setCellA(int c, const QString& text) {
  if (auto* item = m_modelA->item(0, c)) item->setText(text);
}

void StateSettingUnit::setCellB(int c, const QString& text) {
  if (auto* item = m_modelB->item(0, c)) item->setText(text);
}

bool StateSettingUnit::WriteToRecord(StateClockSetting* r) const {
  if (!r || m_index < 0 || m_index >= StateClockSetting::kMaxClockInputs) return false;
  const int u = m_index;
  for (int w : kQualifierWords) r->bytes[w + u] = 0xFF;
  if (!m_ckClkName->isChecked()) return false;
  const int kind = edgeKind();
  const uint8_t bit = uint8_t(1u << u);
  switch (kind) {
    case KindLevel:
      r->setLevelMask(r->levelMask() | bit);
      break;
    case KindRising:
      r->setRisingMask(r->risingMask() | bit);
      break;
    case KindFalling:
      r->setFallingMask(r->fallingMask() | bit);
      break;
    default:
      r->setRisingMask(r->risingMask() | bit);
      r->setFallingMask(r->fallingMask() | bit);
      break;
  }
  const bool orOn = m_ckOR->isChecked();
  for (int c = 0; c < m_count; ++c) {
    if (c == u && kind != KindLevel) continue;
    const int b = 8 * u + c;
    const QChar a = cellA(c).isEmpty() ? QChar('X') : cellA(c).at(0);
    if (a == QLatin1Char('0'))
      SetBit(r, StateClockSetting::kQualifierAHighOffset, b, false);
    else if (a == QLatin1Char('1'))
      SetBit(r, StateClockSetting::kQualifierALowOffset, b, false);
    if (orOn) {
      const QChar bc = cellB(c).isEmpty() ? QChar('X') : cellB(c).at(0);
      if (bc == QLatin1Char('0'))
        SetBit(r, StateClockSetting::kQualifierBHighOffset, b, false);
      else if (bc == QLatin1Char('1'))
        SetBit(r, StateClockSetting::kQualifierBLowOffset, b, false);
    } else {
      SetBit(r, StateClockSetting::kQualifierBHighOffset, b,
             Bit(r, StateClockSetting::kQualifierAHighOffset, b));
      SetBit(r, StateClockSetting::kQualifierBLowOffset, b,
             Bit(r, StateClockSetting::kQualifierALowOffset, b));
    }
  }
  return true;
}

void StateSettingUnit::LoadFromRecord(const StateClockSetting* r) {
  if (!r || m_index < 0 || m_index >= StateClockSetting::kMaxClockInputs) return;
  const int u = m_index;
  const uint8_t bit = uint8_t(1u << u);
  const bool rising = r->risingMask() & bit;
  const bool falling = r->fallingMask() & bit;
  m_ckClkName->setChecked(rising || falling || (r->levelMask() & bit));
  const int kind = falling ? (rising ? KindEither : KindFalling) : (rising ? KindRising : KindLevel);
  const int item = m_cbClockCond->findData(kind);
  m_cbClockCond->blockSignals(true);
  m_cbClockCond->setCurrentIndex(item);
  m_cbClockCond->blockSignals(false);
  bool differs = false;
  for (int c = 0; c < m_count; ++c) {
    const int b = 8 * u + c;
    const bool ah = Bit(r, StateClockSetting::kQualifierAHighOffset, b);
    const bool al = Bit(r, StateClockSetting::kQualifierALowOffset, b);
    const bool bh = Bit(r, StateClockSetting::kQualifierBHighOffset, b);
    const bool bl = Bit(r, StateClockSetting::kQualifierBLowOffset, b);
    setCellA(c, CellText(ah, al));
    setCellB(c, CellText(bh, bl));
    if ((ah != bh || al != bl) && (bh || bl)) differs = true;
  }
  m_ckOR->setChecked(differs);
  UpdateControls();
}

void StateSettingUnit::UpdateControls() {
  const bool enabled = m_ckClkName->isChecked();
  m_cbClockCond->setEnabled(enabled);
  m_tbSettingA->setEnabled(enabled);
  m_ckOR->setEnabled(enabled);
  m_lbAnd->setEnabled(enabled);
  m_tbSettingB->setEnabled(enabled && m_ckOR->isChecked());
  const int kind = edgeKind();
  if (m_index >= m_count) return;
  QStandardItem* ownA = m_modelA->item(0, m_index);
  QStandardItem* ownB = m_modelB->item(0, m_index);
  if (kind == KindLevel) {
    ownA->setBackground(Qt::transparent);
    ownB->setBackground(Qt::transparent);
    m_delegate->setLockedColumn(-1);
    return;
  }
  const QString own = kind == KindRising ? QStringLiteral("1")
                                         : (kind == KindFalling ? QStringLiteral("0") : QStringLiteral("X"));
  ownA->setText(own);
  ownB->setText(own);
  ownA->setBackground(QColor(Qt::lightGray));
  ownB->setBackground(QColor(Qt::lightGray));
  m_delegate->setLockedColumn(m_index);
}

void StateSettingUnit::on_ckClkName_clicked() {
  UpdateControls();
  emit sigSettingChanged();
}

void StateSettingUnit::on_ckOR_clicked() { UpdateControls(); }

void StateSettingUnit::on_cbClockCond_currentIndexChanged(int) { UpdateControls(); }
