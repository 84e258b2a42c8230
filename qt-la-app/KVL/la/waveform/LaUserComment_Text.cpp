#include "la/waveform/LaUserComment_Text.h"

#include "core/DisplayFonts.h"
#include "la/waveform/WaveformArea.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

LaUserComment_Text::LaUserComment_Text(LPCOMMENT_INFO pCmtInfo, QRect rcGeometry, WaveformArea* pWfmArea,
                                       QWidget* parent)
    : LaUserComment(pCmtInfo, rcGeometry, pWfmArea, parent), m_pUi(new Form) {
  if (objectName().isEmpty()) setObjectName("LaUserComment_Text");
  resize(274, 330);
  QFont arial = font();
  arial.setFamily("Arial");
  setFont(arial);
  m_pUi->verticalLayout = new QVBoxLayout(this);
  m_pUi->verticalLayout->setObjectName("verticalLayout");
  m_pUi->verticalLayout->setSpacing(2);
  m_pUi->verticalLayout->setContentsMargins(7, 5, 7, 0);
  BuildButtonRow(m_pUi->verticalLayout, &m_pUi->bnDock, &m_pUi->bnMinimize, &m_pUi->bnDelete,
                 ":/icon/res/UserCmt_Pin.png");
  m_pUi->bnDelete->setText(tr("..."));
  m_pUi->edTitle = new QLineEdit(this);
  m_pUi->edTitle->setObjectName("edTitle");
  m_pUi->edTitle->setFont(QFont("Arial", 10));
  m_pUi->edTitle->setStyleSheet("min-height: 20px;");
  m_pUi->edTitle->setMaxLength(32);
  m_pUi->verticalLayout->addWidget(m_pUi->edTitle);
  m_pUi->edDescription = new QPlainTextEdit(this);
  m_pUi->edDescription->setObjectName("edDescription");
  m_pUi->edDescription->setFont(arial);
  m_pUi->verticalLayout->addWidget(m_pUi->edDescription);
  setWindowTitle(QString());

  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setAutoFillBackground(true);
  setGeometry(rcGeometry);
  m_pSizeGrip = new QSizeGrip(this);
  m_pSizeGrip->show();
  m_pUi->verticalLayout->addWidget(m_pSizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);

  m_pUi->edTitle->setText(
      QString::fromUtf8(pCmtInfo->title, int(qstrnlen(pCmtInfo->title, sizeof pCmtInfo->title))));
  if (const QByteArray* text = pWfmArea ? pWfmArea->NotePayload(pCmtInfo) : nullptr)
    m_pUi->edDescription->setPlainText(
        QString::fromUtf8(text->constData(), int(qstrnlen(text->constData(), uint(text->size())))));
  UpdateDockIcon(m_pUi->bnDock);
  connect(&m_tmrTextCheck, &QTimer::timeout, this, &LaUserComment_Text::on_TextCheckTimer);
  RefreshFont();
  QMetaObject::connectSlotsByName(this);
}

LaUserComment_Text::~LaUserComment_Text() {
  delete m_pUi;
  delete m_pSizeGrip;
}

void LaUserComment_Text::RefreshFont() {
  m_pUi->edTitle->setFont(GetDisplayFont(2));
  m_pUi->edDescription->setFont(GetDisplayFont(2));
}

void LaUserComment_Text::DrawNoteMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart,
                                      quint64 u64ViewEnd, int iYOffset, const QRect* prcArea,
                                      QWidget* pWfmArea) {
  DrawMark(painter, pInfo, u64ViewStart, u64ViewEnd, iYOffset, prcArea, pWfmArea);
}

void LaUserComment_Text::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  LaUserComment::keyPressEvent(event);
}

void LaUserComment_Text::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 179));
  p.setPen(QColor(86, 86, 86));
  p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
}

void LaUserComment_Text::showEvent(QShowEvent* event) {
  LaUserComment::showEvent(event);
  if (!m_pSizeGrip->isVisible()) m_pSizeGrip->show();
}

void LaUserComment_Text::on_edTitle_editingFinished() { on_TextCheckTimer(); }

void LaUserComment_Text::on_edDescription_textChanged() { m_tmrTextCheck.start(500); }

void LaUserComment_Text::on_TextCheckTimer() {
  m_tmrTextCheck.stop();
  const QString description = m_pUi->edDescription->toPlainText();
  CommitTexts(m_pUi->edTitle->text(), &description);
}

void LaUserComment_Text::on_edTitle_textChanged(QString) { m_tmrTextCheck.start(500); }

void LaUserComment_Text::on_edTitle_returnPressed() { on_TextCheckTimer(); }

void LaUserComment_Text::on_bnDock_clicked() { ToggleDock(m_pUi->bnDock); }

void LaUserComment_Text::on_bnMinimize_clicked() { Minimize(); }

void LaUserComment_Text::on_bnDelete_clicked() { emit sig_CommentDelete(this); }
