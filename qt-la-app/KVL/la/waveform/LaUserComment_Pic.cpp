#include "la/waveform/LaUserComment_Pic.h"

#include "core/DisplayFonts.h"
#include "la/waveform/WaveformArea.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

LaUserComment_Pic::LaUserComment_Pic(LPCOMMENT_INFO pCmtInfo, QRect rcGeometry, WaveformArea* pWfmArea,
                                     QWidget* parent)
    : LaUserComment(pCmtInfo, rcGeometry, pWfmArea, parent), m_pUi(new Form) {
  if (objectName().isEmpty()) setObjectName("LaUserComment_Pic");
  resize(253, 283);
  m_pUi->verticalLayout = new QVBoxLayout(this);
  m_pUi->verticalLayout->setObjectName("verticalLayout");
  m_pUi->verticalLayout->setSpacing(5);
  m_pUi->verticalLayout->setContentsMargins(7, 5, 7, 0);
  BuildButtonRow(m_pUi->verticalLayout, &m_pUi->bnDock, &m_pUi->bnMinimize, &m_pUi->bnDelete,
                 ":/icon/res/UserCmt_UnPin.png");
  auto* titleRow = new QHBoxLayout();
  titleRow->setObjectName("horizontalLayout_3");
  m_pUi->edTitle = new QLineEdit(this);
  m_pUi->edTitle->setObjectName("edTitle");
  QFont arial = m_pUi->edTitle->font();
  arial.setFamily("Arial");
  m_pUi->edTitle->setFont(arial);
  m_pUi->edTitle->setStyleSheet("min-height: 20px;");
  titleRow->addWidget(m_pUi->edTitle);
  m_pUi->bnOpenFile = new QToolButton(this);
  m_pUi->bnOpenFile->setObjectName("bnOpenFile");
  m_pUi->bnOpenFile->setIcon(QIcon(":/icon/res/XWT_Open.png"));
  titleRow->addWidget(m_pUi->bnOpenFile);
  m_pUi->verticalLayout->addLayout(titleRow);
  m_pUi->wdDraw = new QWidget(this);
  m_pUi->wdDraw->setObjectName("wdDraw");
  m_pUi->wdDraw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_pUi->verticalLayout->addWidget(m_pUi->wdDraw);
  setWindowTitle(tr("Form"));

  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setAutoFillBackground(true);
  setGeometry(rcGeometry);
  m_fPlaceholder = true;
  m_pixPicture = QPixmap(":/icon/res/UserPic_None.png");
  m_pSizeGrip = new QSizeGrip(this);
  m_pSizeGrip->show();
  m_pUi->verticalLayout->addWidget(m_pSizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);

  m_pUi->edTitle->setText(
      QString::fromUtf8(pCmtInfo->title, int(qstrnlen(pCmtInfo->title, sizeof pCmtInfo->title))));
  LoadPictureFromRecord();
  UpdateDockIcon(m_pUi->bnDock);
  connect(&m_tmrTextCheck, &QTimer::timeout, this, &LaUserComment_Pic::on_TextCheckTimer);
  RefreshFont();
  QMetaObject::connectSlotsByName(this);
}

LaUserComment_Pic::~LaUserComment_Pic() {
  delete m_pUi;
  delete m_pSizeGrip;
}

void LaUserComment_Pic::LoadPictureFromRecord() {
  const QByteArray* bytes = m_pWfmArea ? m_pWfmArea->NotePayload(m_pCmtInfo) : nullptr;
  if (!bytes || bytes->isEmpty()) return;
  // Bytes that are no PNG give an empty picture, not the placeholder.
  m_pixPicture = QPixmap();
  m_pixPicture.loadFromData(*bytes, "PNG");
  m_fPlaceholder = false;
}

bool LaUserComment_Pic::LoadPictureFile(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  QPixmap picture;
  if (!picture.load(path) || !m_pWfmArea) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return false;
  m_pWfmArea->SetNotePayload(m_pCmtInfo, png);
  LoadPictureFromRecord();
  update();
  emit sig_DataChanged();
  return true;
}

void LaUserComment_Pic::RefreshFont() { m_pUi->edTitle->setFont(GetDisplayFont(2)); }

void LaUserComment_Pic::DrawNoteMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart,
                                     quint64 u64ViewEnd, int iYOffset, const QRect* prcArea,
                                     QWidget* pWfmArea) {
  DrawMark(painter, pInfo, u64ViewStart, u64ViewEnd, iYOffset, prcArea, pWfmArea);
}

void LaUserComment_Pic::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  LaUserComment::keyPressEvent(event);
}

QRect LaUserComment_Pic::PictureRect() const { return m_pUi->wdDraw->geometry().adjusted(1, 1, -1, -1); }

void LaUserComment_Pic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 179));
  p.setPen(QColor(86, 86, 86));
  p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
  p.setPen(QColor(128, 128, 128));
  p.drawRect(m_pUi->wdDraw->geometry());
  const QRect inner = PictureRect();
  if (m_fPlaceholder) {
    p.fillRect(inner, Qt::white);
    const QPoint centre((inner.left() + inner.right()) / 2, (inner.top() + inner.bottom()) / 2);
    QRect at(QPoint(0, 0), m_pixPicture.size());
    at.moveCenter(centre);
    p.drawPixmap(at.topLeft(), m_pixPicture);
  } else if (!m_pixPicture.isNull()) {
    p.drawPixmap(inner, m_pixPicture);
  }
}

void LaUserComment_Pic::showEvent(QShowEvent* event) {
  LaUserComment::showEvent(event);
  if (!m_pSizeGrip->isVisible()) m_pSizeGrip->show();
}

void LaUserComment_Pic::on_edTitle_editingFinished() { on_TextCheckTimer(); }

void LaUserComment_Pic::on_TextCheckTimer() {
  m_tmrTextCheck.stop();
  CommitTexts(m_pUi->edTitle->text(), nullptr);
}

void LaUserComment_Pic::on_edTitle_textChanged(QString) { m_tmrTextCheck.start(500); }

void LaUserComment_Pic::on_edTitle_returnPressed() { on_TextCheckTimer(); }

void LaUserComment_Pic::on_bnDock_clicked() { ToggleDock(m_pUi->bnDock); }

void LaUserComment_Pic::on_bnMinimize_clicked() { Minimize(); }

void LaUserComment_Pic::on_bnDelete_clicked() { emit sig_CommentDelete(this); }

void LaUserComment_Pic::on_bnOpenFile_clicked() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Select a Picture File"), QString(),
                                                    tr("Images (*.png *.xpm *.jpg)"));
  LoadPictureFile(path);
}
