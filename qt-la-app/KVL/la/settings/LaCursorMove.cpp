#include "la/settings/LaCursorMove.h"

#include "la/settings/CursorColours.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/pattern/BitPattern.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <limits>

namespace {

const char* const kMoveTypes[] = {QT_TRANSLATE_NOOP("LaCursorMove", "By Edge"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "By Time"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "By Value Match"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "Search Pulse Width")};
const char* const kEdges[] = {QT_TRANSLATE_NOOP("LaCursorMove", "Rising"),
                              QT_TRANSLATE_NOOP("LaCursorMove", "Falling"),
                              QT_TRANSLATE_NOOP("LaCursorMove", "Either")};
const char* const kPulseTypes[] = {QT_TRANSLATE_NOOP("LaCursorMove", "High Pulse"),
                                   QT_TRANSLATE_NOOP("LaCursorMove", "Low Pulse"),
                                   QT_TRANSLATE_NOOP("LaCursorMove", "All")};
const char* const kConditions[] = {"Time >", "Time <",  "Time >=",        "Time <=",
                                   "Time =", "Time !=", "T1 < Time < T2", "Time < T1 or Time > T2"};
const char* const kUnits[] = {"ps", "ns", "us", "ms", "s"};

void FillUnits(QComboBox* box) {
  for (const char* u : kUnits) box->addItem(u);
  box->setCurrentIndex(2);  // us
}

}  // namespace

LaCursorMove::LaCursorMove(QWidget* parent) : QWidget(parent) {
  setObjectName("LaCursorMove");
  BuildForm();
  m_pCursorMenu = new QMenu(this);
  for (int i = 0; i < 26; ++i) {
    QAction* a = m_pCursorMenu->addAction(CursorIcon(i), tr("Cursor ") + QChar('A' + i));
    a->setData(i);
  }
  bnCursorSel->setMenu(m_pCursorMenu);
  bnCursorSel->setPopupMode(QToolButton::InstantPopup);
  bnCursorSel->setIcon(CursorIcon(m_iSelCursor));
  connect(m_pCursorMenu, &QMenu::triggered, this, &LaCursorMove::on_CursorSelect);
  connect(bnLeft, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightClicked);
  connect(bnRight, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightClicked);
  connect(bnMultiLeft, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightMultipleClicked);
  connect(bnMultiRight, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightMultipleClicked);
  QMetaObject::connectSlotsByName(this);
  UpdateSubPanels();
  setEnabled(false);
}

QIcon LaCursorMove::CursorIcon(int cursor) {
  QPixmap pix(20, 20);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  const QPoint flag[] = {{4, 1}, {16, 1}, {16, 13}, {11, 19}, {9, 19}, {4, 13}};
  p.setPen(Qt::NoPen);
  p.setBrush(CursorColours::Background(cursor));
  p.drawPolygon(flag, 6);
  p.setPen(CursorColours::Text(cursor));
  p.setFont(QFont("Arial", 8));
  p.drawText(QRect(QPoint(4, 0), QPoint(15, 16)), Qt::AlignCenter,
             QString(QChar('A' + qBound(0, cursor, 25))));
  return QIcon(pix);
}

void LaCursorMove::BuildForm() {
  setMinimumWidth(360);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(2);
  auto* left = new QVBoxLayout();
  left->setSpacing(1);
  cbMoveType = new QComboBox(this);
  cbMoveType->setObjectName("cbMoveType");
  cbMoveType->setMinimumContentsLength(12);
  for (const char* t : kMoveTypes) cbMoveType->addItem(tr(t));
  left->addWidget(cbMoveType);
  auto panel = [this, left](const char* name) {
    auto* w = new QWidget(this);
    w->setObjectName(name);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    left->addWidget(w);
    return l;
  };
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    return c;
  };
  auto edit = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(name);
    return e;
  };
  QHBoxLayout* l = panel("wdByEdgeItem");
  wdByEdgeItem = l->parentWidget();
  cbChannel = combo("cbChannel");
  cbChannel->setMinimumContentsLength(6);
  cbEdgeCount = combo("cbEdgeCount");
  cbEdgeCount->setMinimumContentsLength(6);
  for (int n = 1; n <= 4096; n *= 2) cbEdgeCount->addItem("x " + QString::number(n), n);
  cbEdgeCount->setCurrentIndex(3);  // x 8
  cbEdgeSelect = combo("cbEdgeSelect");
  for (const char* t : kEdges) cbEdgeSelect->addItem(tr(t));
  for (QWidget* w : {static_cast<QWidget*>(cbChannel), static_cast<QWidget*>(cbEdgeCount),
                     static_cast<QWidget*>(cbEdgeSelect)})
    l->addWidget(w);
  l = panel("wdByTimeItem");
  wdByTimeItem = l->parentWidget();
  edTimePeriod = edit("edTimePeriod", "10");
  cbTimeUnit = combo("cbTimeUnit");
  FillUnits(cbTimeUnit);
  l->addWidget(edTimePeriod);
  l->addWidget(cbTimeUnit);
  l = panel("wdByValueMathItem");
  wdByValueMathItem = l->parentWidget();
  cbLabel = combo("cbLabel");
  edValueMatch = edit("edValueMatch", "XXh");
  l->addWidget(cbLabel);
  l->addWidget(edValueMatch);
  l = panel("wdByPulseWidth");
  wdByPulseWidth = l->parentWidget();
  cbLabel_Pulse = combo("cbLabel_Pulse");
  cbPulseType = combo("cbPulseType");
  for (const char* t : kPulseTypes) cbPulseType->addItem(tr(t));
  cbTimeCondition = combo("cbTimeCondition");
  for (const char* t : kConditions) cbTimeCondition->addItem(t);
  lbConditionText = new QLabel(">", this);
  lbConditionText->setObjectName("lbConditionText");
  edPulseTime = edit("edPulseTime", "10");
  cbPulseT1Unit = combo("cbPulseT1Unit");
  FillUnits(cbPulseT1Unit);
  lbConditionText2 = new QLabel("<", this);
  lbConditionText2->setObjectName("lbConditionText2");
  edPulseTime2 = edit("edPulseTime2", "100");
  cbPulseT2Unit = combo("cbPulseT2Unit");
  FillUnits(cbPulseT2Unit);
  for (QLineEdit* e : {edPulseTime, edPulseTime2}) {
    e->setMinimumWidth(50);
    e->setMaximumWidth(70);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cbLabel_Pulse, cbPulseType, cbTimeCondition,
                                                    lbConditionText, edPulseTime, cbPulseT1Unit,
                                                    lbConditionText2, edPulseTime2, cbPulseT2Unit})
    l->addWidget(w);
  row->addLayout(left);
  auto tool = [this, row](const char* name, Qt::ArrowType arrow) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    if (arrow != Qt::NoArrow) b->setArrowType(arrow);
    row->addWidget(b);
    return b;
  };
  bnLeft = tool("bnLeft", Qt::LeftArrow);
  bnCursorSel = tool("bnCursorSel", Qt::NoArrow);
  bnCursorSel->setMinimumSize(30, 30);
  bnCursorSel->setIconSize(QSize(20, 20));
  bnRight = tool("bnRight", Qt::RightArrow);
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::Box);
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(2, 1, 2, 1);
  spCursorCount = new QSpinBox(box);
  spCursorCount->setObjectName("spCursorCount");
  spCursorCount->setRange(1, 26);
  spCursorCount->setValue(3);
  spCursorCount->setPrefix(tr("Move x "));
  spCursorCount->setSuffix(tr(" Cursor(s)"));
  bnMultiLeft = new QToolButton(box);
  bnMultiLeft->setObjectName("bnMultiLeft");
  bnMultiLeft->setText(QString::fromUtf8("\u00ab"));
  bnMultiRight = new QToolButton(box);
  bnMultiRight->setObjectName("bnMultiRight");
  bnMultiRight->setText(QString::fromUtf8("\u00bb"));
  boxRow->addWidget(spCursorCount);
  boxRow->addWidget(bnMultiLeft);
  boxRow->addWidget(bnMultiRight);
  row->addWidget(box);
}

void LaCursorMove::RetranslateItems() {
  auto refill = [this](QComboBox* box, const char* const* texts, int n) {
    for (int i = 0; i < n && i < box->count(); ++i) box->setItemText(i, tr(texts[i]));
  };
  refill(cbMoveType, kMoveTypes, 4);
  refill(cbEdgeSelect, kEdges, 3);
  refill(cbPulseType, kPulseTypes, 3);
  spCursorCount->setPrefix(tr("Move x "));
  spCursorCount->setSuffix(tr(" Cursor(s)"));
  for (QAction* a : m_pCursorMenu->actions()) a->setText(tr("Cursor ") + QChar('A' + a->data().toInt()));
}

void LaCursorMove::SetWaveformArea(QObject* pWfmArea) {
  if (!pWfmArea) return;
  for (const QMetaObject::Connection& c : m_lstConnections) disconnect(c);
  m_lstConnections.clear();
  m_pArea = pWfmArea;
  m_lstConnections << connect(pWfmArea, SIGNAL(sig_LabelUpdate(LPCHINFO, int, LPCHINFO)), this,
                              SLOT(on_LabelChanged(LPCHINFO, int, LPCHINFO)));
  m_lstConnections << connect(pWfmArea, SIGNAL(sig_CursorMoved_WithIdx(int)), this,
                              SLOT(on_CursorMoved(int)));
  m_lstConnections << connect(this, SIGNAL(sig_CursorMoveByEdge(int, int, int, bool, int, int, int)),
                              pWfmArea, SLOT(onCursorMoveByEdge(int, int, int, bool, int, int, int)));
  m_lstConnections << connect(this, SIGNAL(sig_CursorMoveByTime(int, int, int, bool, quint64)), pWfmArea,
                              SLOT(onCursorMoveByTime(int, int, int, bool, qulonglong)));
  m_lstConnections << connect(
      this, SIGNAL(sig_CursorMoveByValueMatch(int, int, int, bool, int, quint64, quint64)), pWfmArea,
      SLOT(onCursorMoveByValueMatch(int, int, int, bool, int, qulonglong, qulonglong)));
  m_lstConnections << connect(this, SIGNAL(sig_CursorMoveByTextMatch(int, int, int, bool, int, QString)),
                              pWfmArea, SLOT(onCursorMoveByTextMatch(int, int, int, bool, int, QString)));
  m_lstConnections << connect(
      this, SIGNAL(sig_CursorMoveSearchPulseWidth(int, int, int, bool, int, int, int, qint64, qint64)),
      pWfmArea, SLOT(onCursorMoveByPulseWidth(int, int, int, bool, int, int, int, qlonglong, qlonglong)));
  RebuildLabelLists();
}

const CHINFO* LaCursorMove::LabelRecord(int index) const {
  auto* area = qobject_cast<WaveformArea*>(m_pArea.data());
  return area ? area->Label(index) : nullptr;
}

void LaCursorMove::on_LabelChanged(LPCHINFO, int, LPCHINFO) { RebuildLabelLists(); }

void LaCursorMove::RebuildLabelLists() {
  auto* area = qobject_cast<WaveformArea*>(m_pArea.data());
  if (!area) return;
  const QString channelText = cbChannel->currentText();
  const QString labelText = cbLabel->currentText();
  const QString pulseText = cbLabel_Pulse->currentText();
  cbChannel->clear();
  cbLabel->clear();
  cbLabel_Pulse->clear();
  const int channelCount = area->ChannelCount();
  m_iLabelCount = area->LabelCount();
  for (int k = 0; k < m_iLabelCount; ++k) {
    const CHINFO* l = area->Label(k);
    // A page being loaded may shrink its label table under this queued
    // refresh; the next label change rebuilds the lists again.
    if (!l) break;
    if (l->type == CHINFO::kDso || l->type == CHINFO::kAnalog) continue;
    const QString name = QString::fromUtf8(l->name, int(qstrnlen(l->name, sizeof l->name)));
    int n = l->channelCount;
    const int* channels = l->channels;
    if (l->type == CHINFO::kProtocol) channels = area->GetDecodeChannelMap(k, &n);
    for (int i = 0; channels && i < n; ++i) {
      const int c = channels[i];
      if (channelCount > 0 && c >= channelCount) continue;
      cbChannel->addItem(name + QString("(%1)").arg(area->ChannelText(c)), c);
    }
    cbLabel->addItem(name, k);
    if (l->type != CHINFO::kProtocol) cbLabel_Pulse->addItem(name, k);
  }
  for (QComboBox* box : {cbChannel, cbLabel, cbLabel_Pulse})
    box->view()->setFixedWidth(box->view()->sizeHintForColumn(0) + 15);
  setEnabled(m_iLabelCount > 0);
  adjustSize();
  const std::pair<QComboBox*, QString> keep[] = {
      {cbChannel, channelText}, {cbLabel, labelText}, {cbLabel_Pulse, pulseText}};
  for (const auto& [box, text] : keep) {
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) box->setCurrentIndex(i);
  }
  UpdateSubPanels();
}

void LaCursorMove::UpdateSubPanels() {
  const int type = cbMoveType->currentIndex();
  wdByEdgeItem->setVisible(type == ByEdge);
  wdByTimeItem->setVisible(type == ByTime);
  wdByValueMathItem->setVisible(type == ByValueMatch);
  wdByPulseWidth->setVisible(type == SearchPulseWidth);
  if (type != SearchPulseWidth) return;
  const CHINFO* l = LabelRecord(cbLabel_Pulse->currentData().toInt());
  cbPulseType->setVisible(l && l->type == CHINFO::kChannel);
  const bool twoLimits = cbTimeCondition->currentIndex() >= 6;
  lbConditionText->setText(twoLimits ? "T1 = " : " ");
  lbConditionText2->setText("T2 = ");
  lbConditionText2->setVisible(twoLimits);
  edPulseTime2->setVisible(twoLimits);
  cbPulseT2Unit->setVisible(twoLimits);
}

void LaCursorMove::on_cbMoveType_currentIndexChanged(int) {
  UpdateSubPanels();
  m_fGroupStart = true;
}

void LaCursorMove::on_cbTimeCondition_currentIndexChanged(int) { UpdateSubPanels(); }

bool LaCursorMove::ReadTimeField(const QString& text, int unitIndex, qint64* ps) {
  // Decimal text scaled by 1000^unit without going through floating point,
  // so that 2.5 ns is 2500 ps exactly; digits below 1 ps are dropped.
  const QString t = text.trimmed();
  if (t.isEmpty() || unitIndex < 0 || unitIndex > 4) return false;
  int i = t.startsWith('+') ? 1 : 0;
  int scale = 3 * unitIndex;
  quint64 value = 0;
  bool digits = false, point = false;
  const quint64 limit = quint64(std::numeric_limits<qint64>::max());
  for (; i < t.size(); ++i) {
    const QChar ch = t.at(i);
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (!ch.isDigit()) return false;
    digits = true;
    if (point) {
      if (scale == 0) continue;
      --scale;
    }
    const quint64 d = quint64(ch.digitValue());
    if (value > (limit - d) / 10) return false;
    value = value * 10 + d;
  }
  if (!digits) return false;
  for (; scale > 0; --scale) {
    if (value > limit / 10) return false;
    value *= 10;
  }
  *ps = qint64(value);
  return true;
}

void LaCursorMove::WriteTimeField(QLineEdit* edit, QComboBox* unit, qint64 ps) {
  int u = 0;
  while (ps > 1000 && ps % 1000 == 0 && u < 4) {
    ps /= 1000;
    ++u;
  }
  edit->setText(QString::number(ps));
  unit->setCurrentIndex(u);
}

void LaCursorMove::SendRequest(int ref, int count, bool right) {
  switch (cbMoveType->currentIndex()) {
    case ByEdge:
      emit sig_CursorMoveByEdge(ref, m_iSelCursor, count, right, cbChannel->currentData().toInt(),
                                cbEdgeCount->currentData().toInt(), cbEdgeSelect->currentIndex());
      break;
    case ByTime: {
      qint64 ps = 0;
      if (!ReadTimeField(edTimePeriod->text(), cbTimeUnit->currentIndex(), &ps)) {
        edTimePeriod->setStyleSheet(kInvalidStyle);
        return;
      }
      edTimePeriod->setStyleSheet(QString());
      emit sig_CursorMoveByTime(ref, m_iSelCursor, count, right, quint64(ps));
      break;
    }
    case ByValueMatch: {
      if (edValueMatch->text().isEmpty()) {
        edValueMatch->setStyleSheet(kInvalidStyle);
        return;
      }
      edValueMatch->setStyleSheet(QString());
      const int label = cbLabel->currentData().toInt();
      const CHINFO* l = LabelRecord(label);
      if (!l) return;
      if (l->type == CHINFO::kProtocol) {
        emit sig_CursorMoveByTextMatch(ref, m_iSelCursor, count, right, label, edValueMatch->text());
      } else if (l->type == CHINFO::kChannel || l->type == CHINFO::kBus) {
        BitPattern pattern;
        const int n = qBound(0, l->channelCount, int(BitPattern::kMaxBits));
        std::memset(pattern.bits, 'X', sizeof pattern.bits);
        pattern.terminator = 0;
        pattern.bitCount = n;
        ParseBitPatternText(pattern, edValueMatch->text().toLatin1().constData());
        quint64 value = 0, mask = 0;
        for (int i = 0; i < n; ++i) {
          const char b = pattern.bits[i];
          value = value * 2 + (b == '1' ? 1 : 0);
          mask = mask * 2 + (b == '0' || b == '1' ? 1 : 0);
        }
        emit sig_CursorMoveByValueMatch(ref, m_iSelCursor, count, right, label, value, mask);
      }
      break;
    }
    case SearchPulseWidth: {
      const int condition = cbTimeCondition->currentIndex();
      qint64 t1 = 0, t2 = 0;
      const bool ok1 = ReadTimeField(edPulseTime->text(), cbPulseT1Unit->currentIndex(), &t1);
      const bool ok2 =
          condition < 6 || ReadTimeField(edPulseTime2->text(), cbPulseT2Unit->currentIndex(), &t2);
      if (!ok1) edPulseTime->setStyleSheet(kInvalidStyle);
      if (!ok2) edPulseTime2->setStyleSheet(kInvalidStyle);
      if (!ok1 || !ok2) return;
      edPulseTime->setStyleSheet(QString());
      edPulseTime2->setStyleSheet(QString());
      emit sig_CursorMoveSearchPulseWidth(ref, m_iSelCursor, count, right,
                                          cbLabel_Pulse->currentData().toInt(), cbPulseType->currentIndex(),
                                          condition, t1, t2);
      break;
    }
    default:
      break;
  }
}

void LaCursorMove::on_LeftRightClicked() {
  SendRequest(m_iSelCursor, 1, sender() == bnRight);
  m_fGroupStart = true;
}

void LaCursorMove::on_LeftRightMultipleClicked() {
  int n = spCursorCount->value();
  if (m_iSelCursor + n > 26) n = 26 - m_iSelCursor;
  const int ref = m_fGroupStart ? m_iSelCursor : m_iSelCursor + n - 1;
  SendRequest(ref, n, sender() == bnMultiRight);
  m_fGroupStart = false;
}

void LaCursorMove::on_CursorMoved(int iCursorIdx) {
  if (iCursorIdx >= m_iSelCursor && iCursorIdx <= m_iSelCursor + spCursorCount->value()) m_fGroupStart = true;
}

void LaCursorMove::on_CursorSelect(QAction* pAction) {
  if (!pAction) return;
  m_iSelCursor = qBound(0, pAction->data().toInt(), 25);
  bnCursorSel->setIcon(pAction->icon());
}

bool LaCursorMove::SetEdgeSearch(const QString& channelText, int edgeCount, int edgeType) {
  const int channel = cbChannel->findText(channelText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  const int count = cbEdgeCount->findData(edgeCount);
  if (channel < 0 || count < 0 || edgeType < 0 || edgeType > 2) return false;
  cbMoveType->setCurrentIndex(ByEdge);
  cbChannel->setCurrentIndex(channel);
  cbEdgeCount->setCurrentIndex(count);
  cbEdgeSelect->setCurrentIndex(edgeType);
  UpdateSubPanels();
  return true;
}

bool LaCursorMove::SetTimeSearch(qint64 ps) {
  cbMoveType->setCurrentIndex(ByTime);
  WriteTimeField(edTimePeriod, cbTimeUnit, ps);
  UpdateSubPanels();
  return true;
}

bool LaCursorMove::SetValueMatchSearch(const QString& labelName, const QString& valueText) {
  const int label = cbLabel->findText(labelName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (label < 0) return false;
  cbMoveType->setCurrentIndex(ByValueMatch);
  cbLabel->setCurrentIndex(label);
  edValueMatch->setText(valueText);
  UpdateSubPanels();
  return true;
}

bool LaCursorMove::SetPulseWidthSearch(const QString& labelName, int pulseType, int condition, qint64 t1Ps,
                                       qint64 t2Ps) {
  const int label = cbLabel_Pulse->findText(labelName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (label < 0 || pulseType < 0 || pulseType > 2 || condition < 0 || condition > 7) return false;
  cbMoveType->setCurrentIndex(SearchPulseWidth);
  cbLabel_Pulse->setCurrentIndex(label);
  cbPulseType->setCurrentIndex(pulseType);
  cbTimeCondition->setCurrentIndex(condition);
  WriteTimeField(edPulseTime, cbPulseT1Unit, t1Ps);
  WriteTimeField(edPulseTime2, cbPulseT2Unit, t2Ps);
  UpdateSubPanels();
  return true;
}

bool LaCursorMove::StartSearch(int direction, int cursor, int count) {
  if (cursor < 0 || cursor > 25 || count < 0 || cursor + count > 26) return false;
  m_iSelCursor = cursor;
  bnCursorSel->setIcon(CursorIcon(cursor));
  spCursorCount->setValue(count);
  SendRequest(cursor, count, direction != 1);
  return true;
}
