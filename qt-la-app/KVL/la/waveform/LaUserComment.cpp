#include "la/waveform/LaUserComment.h"

#include "la/waveform/WaveformArea.h"

#include <QBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QToolButton>

#include <cmath>
#include <cstring>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterNoteIcons() { Q_INIT_RESOURCE(note_icons); }

namespace {
constexpr double kMarkMargin = 0.2;  // of the waveform width, beyond each side
constexpr int kArrowLength = 15;

void RegisterNoteIconsOnce() {
  static const bool registered = (RegisterNoteIcons(), true);
  Q_UNUSED(registered);
}
}  // namespace

LaUserComment::LaUserComment(LPCOMMENT_INFO pCmtInfo, const QRect& rcGeometry, QWidget* pWfmArea,
                             QWidget* parent)
    : QWidget(parent, Qt::SubWindow | Qt::WindowStaysOnTopHint),
      m_pCmtInfo(pCmtInfo),
      m_pWfmArea(qobject_cast<WaveformArea*>(pWfmArea)) {
  RegisterNoteIconsOnce();
  setGeometry(rcGeometry);
  setWindowModality(Qt::NonModal);
}

QColor LaUserComment::NoteColour(int index) {
  static const QRgb kColours[16] = {
      qRgb(255, 255, 255), qRgb(155, 155, 155), qRgb(237, 28, 36),   qRgb(255, 127, 39),
      qRgb(255, 242, 0),   qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),
      qRgb(163, 73, 164),  qRgb(255, 174, 201), qRgb(255, 201, 14),  qRgb(239, 228, 176),
      qRgb(181, 230, 29),  qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231)};
  return QColor(kColours[index & 15]);
}

QByteArray LaUserComment::LocalBytesWithin(const QString& text, int maxChars, int maxBytes) {
  QByteArray bytes = text.left(maxChars).toUtf8();
  if (bytes.size() <= maxBytes) return bytes;
  // A multi-byte character that does not fit whole is left out.
  int end = maxBytes;
  while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80) --end;
  return bytes.left(end);
}

void LaUserComment::mousePressEvent(QMouseEvent* event) {
  setCursor(Qt::ClosedHandCursor);
  m_ptPress = event->pos();
  m_fDragging = true;
}

void LaUserComment::mouseMoveEvent(QMouseEvent* event) {
  if (!m_fDragging) return;
  move(mapToParent(event->pos() - m_ptPress));
  if (m_pWfmArea) m_pWfmArea->update();
  StoreGeometry(true);
}

void LaUserComment::mouseReleaseEvent(QMouseEvent*) {
  setCursor(Qt::OpenHandCursor);
  m_fDragging = false;
}

void LaUserComment::enterEvent(QEvent*) { setCursor(Qt::OpenHandCursor); }

void LaUserComment::leaveEvent(QEvent*) { unsetCursor(); }

void LaUserComment::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_pCmtInfo->width = width();
  m_pCmtInfo->height = height();
  if (m_pWfmArea) m_pWfmArea->update();
}

void LaUserComment::StoreGeometry(bool updateAnchor) {
  m_pCmtInfo->x = x();
  m_pCmtInfo->y = y();
  m_pCmtInfo->width = width();
  m_pCmtInfo->height = height();
  if (updateAnchor && m_pWfmArea) {
    const QPoint corner = parentWidget() ? m_pWfmArea->mapFrom(parentWidget(), pos()) : pos();
    m_pCmtInfo->anchorTime = qint64(m_pWfmArea->XToTime(corner.x()));
  }
}

void LaUserComment::onWfmAreaTSChanged() {
  if (!m_pWfmArea) return;
  if (m_pCmtInfo->dockState == 1) {
    const int x = m_pWfmArea->TimeToX(quint64(qMax<qint64>(0, m_pCmtInfo->anchorTime)));
    const QPoint p = parentWidget() ? m_pWfmArea->mapTo(parentWidget(), QPoint(x, 0)) : QPoint(x, 0);
    move(p.x(), y());
    StoreGeometry(false);
  } else if (m_pCmtInfo->dockState == 0) {
    StoreGeometry(true);
  }
}

void LaUserComment::UpdateDockIcon(QToolButton* dock) {
  dock->setIcon(
      QIcon(m_pCmtInfo->dockState == 1 ? ":/icon/res/UserCmt_Pin.png" : ":/icon/res/UserCmt_UnPin.png"));
}

void LaUserComment::ToggleDock(QToolButton* dock) {
  m_pCmtInfo->dockState = m_pCmtInfo->dockState == 0 ? 1 : 0;
  UpdateDockIcon(dock);
}

void LaUserComment::Minimize() {
  m_pCmtInfo->visible = 0;
  hide();
  if (m_pWfmArea) m_pWfmArea->update();
  emit sig_DataChanged();
}

void LaUserComment::CommitTexts(const QString& title, const QString* description) {
  const QByteArray t = LocalBytesWithin(title, 31, 31);
  std::memset(m_pCmtInfo->title, 0, sizeof m_pCmtInfo->title);
  std::memcpy(m_pCmtInfo->title, t.constData(), size_t(t.size()));
  if (description && m_pWfmArea) {
    // The buffer is the note's own 1024 bytes (the area gives every text
    // note one, whatever a file held).
    QByteArray* buffer = m_pWfmArea->NotePayload(m_pCmtInfo);
    if (buffer && buffer->size() >= 1024) {
      const QByteArray d = LocalBytesWithin(*description, 1023, 1023);
      std::memset(buffer->data(), 0, 1024);
      std::memcpy(buffer->data(), d.constData(), size_t(d.size()));
    }
  }
  emit sig_DataChanged();
}

void LaUserComment::BuildButtonRow(QBoxLayout* layout, QToolButton** dock, QToolButton** minimize,
                                   QToolButton** remove, const char* dockIcon) {
  auto* row = new QHBoxLayout();
  row->setObjectName("horizontalLayout");
  auto button = [&](const char* name, const char* icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(12, 12));
    return b;
  };
  *dock = button("bnDock", dockIcon);
  *minimize = button("bnMinimize", ":/icon/res/UserCmt_Minimize.png");
  *remove = button("bnDelete", ":/icon/res/XWT_BTN_CANCEL.png");
  row->addWidget(*dock);
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addWidget(*minimize);
  row->addWidget(*remove);
  layout->addLayout(row);
}

void LaUserComment::DrawMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart,
                             quint64 u64ViewEnd, int iYOffset, const QRect* prcArea, QWidget* pWfmArea) {
  if (!painter || !pInfo || !prcArea || !pWfmArea) return;
  const QRect own = rect();
  const QPoint centre = pWfmArea->mapFromGlobal(
      mapToGlobal(QPoint((own.left() + own.right()) / 2, (own.top() + own.bottom()) / 2)));
  const int L = prcArea->left(), R = prcArea->right();
  const double W = R - L + 1;
  const double span = qMax(1.0, double(u64ViewEnd) - double(u64ViewStart));
  const double p = span / W;
  const double start = double(quint64(pInfo->spanStart)), end = double(quint64(pInfo->spanEnd));
  const double m = kMarkMargin * W;
  auto clamp = [&](double x) { return int(qMin(qMax(x, L - m), R + m)); };
  const int xs = clamp(double(qint64((start - double(u64ViewStart)) / p + L)));
  const int xe = clamp(double(qint64((end - double(u64ViewStart)) / p + L)));
  const int ax = clamp(W * (((start + end) * 0.5 - double(u64ViewStart)) / span) + L);
  const int top = pInfo->spanTop + iYOffset;
  const int ay = (top + top + pInfo->spanHeight) / 2;
  const bool frame =
      pInfo->spanStart <= qint64(u64ViewEnd) && pInfo->spanEnd >= qint64(u64ViewStart) && xe - xs > 0;
  const bool band =
      top <= prcArea->height() && pInfo->spanTop + pInfo->spanHeight + iYOffset >= 0 && pInfo->spanHeight > 0;
  painter->save();
  painter->setPen(QPen(NoteColour(pInfo->colour), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->setBrush(Qt::NoBrush);
  if (pInfo->visible != 0) {
    const QPoint a(ax, ay), b = centre;
    const QPoint d = b - a;
    const double squared = double(d.x()) * d.x() + double(d.y()) * d.y();
    if (squared > double(kArrowLength) * kArrowLength) {
      const double dist = std::sqrt(squared);
      const QPoint u(int(d.x() / dist * kArrowLength), int(d.y() / dist * kArrowLength));
      painter->translate(a);
      painter->rotate(15);
      painter->drawLine(QPoint(0, 0), u);
      painter->rotate(-30);
      painter->drawLine(QPoint(0, 0), u);
      painter->resetTransform();
    }
    painter->drawLine(a, b);
  }
  if (frame && band) painter->drawRect(QRect(QPoint(xs, top), QPoint(xe - 1, top + pInfo->spanHeight - 1)));
  painter->restore();
}
