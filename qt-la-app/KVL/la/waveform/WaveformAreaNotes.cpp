// User notes on the waveform: the note button's menu, placing a note by
// dragging a rectangle over the waveform, the note windows, and showing,
// hiding, recolouring, going to and deleting notes.
#include "la/waveform/WaveformArea.h"

#include "la/waveform/LaUserComment.h"
#include "la/waveform/LaUserComment_Pic.h"
#include "la/waveform/LaUserComment_Text.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <cstring>

namespace {
constexpr int kNoteWidth = 250;
constexpr int kNoteHeight = 200;
constexpr int kTextBufferBytes = 1024;

// Old entries go once the signal of the entry that rebuilds the menu has
// returned.
void ClearMenuLater(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    if (a->menu())
      a->menu()->deleteLater();
    else if (a->parent() == menu)
      a->deleteLater();
  }
}

int ActionData(QObject* sender) {
  auto* a = qobject_cast<QAction*>(sender);
  return a ? a->data().toInt() : -1;
}
}  // namespace

QByteArray* WaveformArea::NotePayload(const COMMENT_INFO* record) {
  for (auto& n : m_Notes)
    if (&n->record == record) return &n->payload;
  for (auto& n : m_RetiredNotes)
    if (&n->record == record) return &n->payload;
  return nullptr;
}

void WaveformArea::SetNotePayload(const COMMENT_INFO* record, const QByteArray& bytes) {
  QByteArray* payload = NotePayload(record);
  if (!payload) return;
  *payload = bytes;
  const_cast<COMMENT_INFO*>(record)->dataLength = bytes.size();
}

void WaveformArea::ConnectNoteWidget(LaUserComment* widget) {
  connect(widget, &LaUserComment::sig_DataChanged, this, &WaveformArea::onReloadUserCommentMenu);
  connect(widget, &LaUserComment::sig_CommentDelete, this, &WaveformArea::onDelUserComment,
          Qt::QueuedConnection);
  connect(this, &WaveformArea::sig_DisplayRangeChange, widget, &LaUserComment::onWfmAreaTSChanged);
}

void WaveformArea::DestroyNoteWidgets() {
  for (auto* list : {&m_Notes, &m_RetiredNotes}) {
    for (auto& n : *list) {
      if (!n->widget) continue;
      n->widget->disconnect(this);
      n->widget->hide();
      n->widget->deleteLater();
      n->widget = nullptr;
    }
  }
}

void WaveformArea::RebuildUserComments() {
  DestroyNoteWidgets();
  m_RetiredNotes.clear();
  QWidget* page = FindPageWindow(this);
  for (int i = 0; i < NoteCount(); ++i) {
    WaveformNote& n = *m_Notes[size_t(i)];
    const QRect rect(n.record.x, n.record.y, n.record.width > 0 ? n.record.width : kNoteWidth,
                     n.record.height > 0 ? n.record.height : kNoteHeight);
    if (n.record.kind == 1) {
      n.widget = new LaUserComment_Pic(&n.record, rect, this, page);
    } else {
      // A text note edits a buffer of 1024 bytes, whatever a file gave it.
      n.payload.resize(kTextBufferBytes);
      n.payload[kTextBufferBytes - 1] = '\0';
      n.record.dataLength = kTextBufferBytes;
      n.widget = new LaUserComment_Text(&n.record, rect, this, page);
    }
    ConnectNoteWidget(n.widget);
    n.widget->setVisible(n.record.visible != 0);
  }
  onReloadUserCommentMenu();
  update();
}

void WaveformArea::onReloadUserCommentMenu() {
  if (!m_pNoteMenu) {
    m_pNoteMenu = new QMenu(this);
    m_pNoteMenu->setObjectName("menuNotes");
    m_pNoteBtn->setMenu(m_pNoteMenu);
  }
  ClearMenuLater(m_pNoteMenu);
  const bool room = NoteCount() < kMaxComments;
  QAction* text = m_pNoteMenu->addAction(tr("Add Text Note"));
  text->setData(0);
  text->setEnabled(room);
  connect(text, &QAction::triggered, this, &WaveformArea::onCommentAdd);
  QAction* picture = m_pNoteMenu->addAction(tr("Add Picture"));
  picture->setData(1);
  picture->setEnabled(room);
  connect(picture, &QAction::triggered, this, &WaveformArea::onCommentAdd);
  m_pNoteMenu->addSeparator();
  for (int i = 0; i < NoteCount(); ++i) {
    const COMMENT_INFO& r = m_Notes[size_t(i)]->record;
    QMenu* sub = m_pNoteMenu->addMenu(QString::fromUtf8(r.title, int(qstrnlen(r.title, sizeof r.title))));
    QAction* show = sub->addAction(tr("Show"));
    show->setCheckable(true);
    show->setChecked(r.visible != 0);
    show->setData(i);
    connect(show, &QAction::triggered, this, &WaveformArea::onCommentShowHide);
    QAction* remove = sub->addAction(tr("Remove"));
    remove->setData(i);
    connect(remove, &QAction::triggered, this, &WaveformArea::onCommentDelete);
    QAction* go = sub->addAction(tr("Move to mark area"));
    go->setData(i);
    connect(go, &QAction::triggered, this, &WaveformArea::onCommentGoto);
    onCreateCommentColorSelector(sub->addMenu(tr("Color")), i);
  }
  m_pNoteMenu->addSeparator();
  QAction* all = m_pNoteMenu->addAction(tr("Remove all notes"));
  all->setEnabled(NoteCount() > 0);
  connect(all, &QAction::triggered, this, &WaveformArea::onDelAllUserComment);
}

void WaveformArea::onCreateCommentColorSelector(QMenu* pMenu, int iIndex) {
  if (!pMenu) return;
  pMenu->setStyleSheet(QString("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
  for (int c = 0; c < 16; ++c) {
    QPixmap swatch(80, 20);
    swatch.fill(LaUserComment::NoteColour(c));
    QAction* a = pMenu->addAction(QIcon(swatch), QString());
    a->setData(iIndex + c * 65536);
  }
  connect(pMenu, &QMenu::triggered, this, &WaveformArea::onCommentColorChange);
}

void WaveformArea::onCommentColorChange(QAction* pAction) {
  if (!pAction) return;
  const int data = pAction->data().toInt();
  const int note = data & 0xFFFF;
  const int colour = data / 65536;
  if (note >= NoteCount() || colour < 0 || colour > 15) return;
  m_Notes[size_t(note)]->record.colour = colour;
  update();
}

void WaveformArea::onCommentAdd() {
  if (m_iNoteAddState != 0) {
    // A second click takes the placement back.
    m_iNoteAddState = 0;
    setCursor(Qt::ArrowCursor);
  } else {
    m_iNoteAddState = 1;
    m_iNoteAddType = qBound(0, ActionData(sender()), 1);
    setCursor(Qt::CrossCursor);
  }
  update();
}

void WaveformArea::onCommentShowHide() {
  auto* a = qobject_cast<QAction*>(sender());
  const int i = ActionData(a);
  if (!a || i < 0 || i >= NoteCount()) return;
  WaveformNote& n = *m_Notes[size_t(i)];
  n.record.visible = a->isChecked() ? 100 : 0;
  if (n.widget) n.widget->setVisible(a->isChecked());
  update();
}

void WaveformArea::onCommentDelete() {
  const int i = ActionData(sender());
  if (i >= 0 && i < NoteCount()) onDelUserComment(m_Notes[size_t(i)]->widget);
}

void WaveformArea::onCommentGoto() {
  const int i = ActionData(sender());
  if (i < 0 || i >= NoteCount()) return;
  const COMMENT_INFO& r = m_Notes[size_t(i)]->record;
  GotoTimestamp(quint64(qMax<qint64>(0, (r.spanStart + r.spanEnd) / 2)), false);
}

void WaveformArea::onFinishAddComment() {
  const QPoint& a = m_ptNoteCorner[0];
  const QPoint& b = m_ptNoteCorner[1];
  const int top = qMin(a.y(), b.y()), bottom = qMax(a.y(), b.y());
  const int left = qMin(a.x(), b.x()), right = qMax(a.x(), b.x());
  if (NoteCount() < kMaxComments) {
    auto note = std::make_unique<WaveformNote>();
    COMMENT_INFO& r = note->record;
    const QRect& plot = m_Layout.waveform;
    const double pxTime = double(m_View.width) / qMax(1, plot.width());
    r.size = sizeof(COMMENT_INFO);
    r.spanStart = m_View.start + qint64(pxTime * (left - plot.left()));
    r.spanEnd = m_View.start + qint64(pxTime * (right - plot.left()));
    r.spanTop = top + m_iVScrollPos;
    r.spanHeight = bottom - top;
    r.kind = m_iNoteAddType;
    r.colour = NoteCount() % 16;
    r.visible = 100;
    r.width = kNoteWidth;
    r.height = kNoteHeight;
    // Below and to the left of the span, kept inside the page window.
    QWidget* page = FindPageWindow(this);
    QPoint at = mapTo(page, QPoint(left - 375, bottom + 100));
    at.setX(qBound(0, at.x(), qMax(0, page->width() - kNoteWidth)));
    at.setY(qBound(0, at.y(), qMax(0, page->height() - kNoteHeight)));
    r.x = at.x();
    r.y = at.y();
    const QPoint inArea = mapFrom(page, at);
    r.anchorTime = m_View.start + qint64(pxTime * (inArea.x() - plot.left()));
    const int index = NoteCount();
    m_Notes.push_back(std::move(note));
    const QRect rect(at, QSize(kNoteWidth, kNoteHeight));
    if (r.kind == 0)
      onFinishAddCommentText(&r, rect, index);
    else
      onFinishAddCommentPic(&r, rect, index);
  }
  onReloadUserCommentMenu();
}

void WaveformArea::onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx) {
  if (iCmtIdx < 0 || iCmtIdx >= NoteCount()) return;
  WaveformNote& n = *m_Notes[size_t(iCmtIdx)];
  n.payload = QByteArray(kTextBufferBytes, '\0');
  pCmt->dataLength = kTextBufferBytes;
  const QByteArray name = LaUserComment::LocalBytesWithin(QString("Note %1").arg(iCmtIdx + 1), 31, 31);
  std::memset(pCmt->title, 0, sizeof pCmt->title);
  std::memcpy(pCmt->title, name.constData(), size_t(name.size()));
  n.widget = new LaUserComment_Text(pCmt, rect, this, FindPageWindow(this));
  ConnectNoteWidget(n.widget);
  n.widget->show();
}

void WaveformArea::onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx) {
  if (iCmtIdx < 0 || iCmtIdx >= NoteCount()) return;
  WaveformNote& n = *m_Notes[size_t(iCmtIdx)];
  n.payload.clear();
  pCmt->dataLength = 0;
  const QByteArray name = LaUserComment::LocalBytesWithin(QString("Picture %1").arg(iCmtIdx + 1), 31, 31);
  std::memset(pCmt->title, 0, sizeof pCmt->title);
  std::memcpy(pCmt->title, name.constData(), size_t(name.size()));
  n.widget = new LaUserComment_Pic(pCmt, rect, this, FindPageWindow(this));
  ConnectNoteWidget(n.widget);
  n.widget->show();
}

void WaveformArea::onDelUserComment(QWidget* pWidget) {
  if (!pWidget) return;
  for (size_t i = 0; i < m_Notes.size(); ++i) {
    if (m_Notes[i]->widget != pWidget) continue;
    LaUserComment* w = m_Notes[i]->widget;
    w->disconnect(this);
    w->close();
    w->deleteLater();
    // The last note takes the freed slot.
    if (i + 1 < m_Notes.size()) m_Notes[i] = std::move(m_Notes.back());
    m_Notes.pop_back();
    onReloadUserCommentMenu();
    update();
    return;
  }
}

void WaveformArea::onDelAllUserComment() {
  DestroyNoteWidgets();
  m_Notes.clear();
  m_RetiredNotes.clear();
  onReloadUserCommentMenu();
  update();
}

void WaveformArea::DrawNotes(QPainter* painter) {
  const QRect& wf = m_Layout.waveform;
  painter->save();
  painter->setClipRect(wf);
  const quint64 start = quint64(qMax<qint64>(0, m_View.start));
  const quint64 end = start + quint64(qMax<qint64>(1, m_View.width));
  for (auto& n : m_Notes)
    if (n->widget) n->widget->DrawNoteMark(painter, &n->record, start, end, -m_iVScrollPos, &wf, this);
  if (m_iNoteAddState == 2) {
    painter->setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(m_ptNoteCorner[0], m_ptNoteCorner[1]).normalized());
  }
  painter->restore();
}
