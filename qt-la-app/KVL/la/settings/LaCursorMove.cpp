#include "la/settings/LaCursorMove.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

LaCursorMove::LaCursorMove(QWidget* parent) : QWidget(parent) {
  setObjectName("LaCursorMove");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  cbSearchKind = new QComboBox(this);
  cbSearchKind->setObjectName("cbSearchKind");
  cbEdge = new QComboBox(this);
  cbEdge->setObjectName("cbEdge");
  cbPulse = new QComboBox(this);
  cbPulse->setObjectName("cbPulse");
  bnLeft = new QToolButton(this);
  bnLeft->setObjectName("bnLeft");
  bnLeft->setArrowType(Qt::LeftArrow);
  bnRight = new QToolButton(this);
  bnRight->setObjectName("bnRight");
  bnRight->setArrowType(Qt::RightArrow);
  for (QWidget* w : std::initializer_list<QWidget*>{cbSearchKind, cbEdge, cbPulse, bnLeft, bnRight})
    layout->addWidget(w);
  connect(bnLeft, &QToolButton::clicked, this, [this] {
    m_fForward = false;
    on_LeftRightClicked();
  });
  connect(bnRight, &QToolButton::clicked, this, [this] {
    m_fForward = true;
    on_LeftRightClicked();
  });
  RetranslateUi();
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
  m_iLabelCount = 0;
}

void LaCursorMove::RetranslateUi() {
  auto refill = [](QComboBox* box, std::initializer_list<const char*> texts) {
    const int current = qMax(0, box->currentIndex());
    box->clear();
    for (const char* t : texts) box->addItem(tr(t));
    box->setCurrentIndex(qMin(current, box->count() - 1));
  };
  refill(cbSearchKind, {QT_TR_NOOP("By Edge"), QT_TR_NOOP("By Time"), QT_TR_NOOP("By Value Match"),
                        QT_TR_NOOP("Search Pulse Width")});
  refill(cbEdge, {QT_TR_NOOP("Rising"), QT_TR_NOOP("Falling"), QT_TR_NOOP("Either")});
  refill(cbPulse, {QT_TR_NOOP("High Pulse"), QT_TR_NOOP("Low Pulse"), QT_TR_NOOP("All")});
}

void LaCursorMove::on_LabelChanged(LPCHINFO, int iLabelCount, LPCHINFO) {
  m_iLabelCount = qMax(0, iLabelCount);
}

void LaCursorMove::on_CursorMoved(int iCursorIdx) { m_iCursor = iCursorIdx; }

void LaCursorMove::on_LeftRightClicked() {
  // Only the edge search has an area operation to ask for so far.
  if (!m_pArea || m_iLabelCount == 0 || cbSearchKind->currentIndex() != 0) return;
  emit sig_CursorMoveByEdge(m_iCursor, 0, cbEdge->currentIndex(), m_fForward);
}
