#include "trigger/clauseui/cClauseObjBtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "trigger/clauseui/ClauseButtonLook.h"

cClauseObjBtn::cClauseObjBtn(QWidget* parent) : QPushButton(parent) {
  for (int& o : m_objects) o = -1;
}

bool cClauseObjBtn::AddObject(int object) {
  for (int& o : m_objects) {
    if (o != -1) continue;
    o = object;
    return true;
  }
  return false;
}

bool cClauseObjBtn::RemoveObject(int slot) {
  if (slot < 0 || slot >= kSlots || m_objects[slot] == -1) return false;
  for (int i = slot; i < kSlots - 1; ++i) m_objects[i] = m_objects[i + 1];
  m_objects[kSlots - 1] = -1;
  return true;
}

int cClauseObjBtn::ObjectCount() const {
  int n = 0;
  while (n < kSlots && m_objects[n] != -1) ++n;
  return n;
}

int cClauseObjBtn::ObjectMask() const {
  int mask = 0;
  for (int i = 0; i < ObjectCount(); ++i)
    if (m_objects[i] >= 0 && m_objects[i] < 31) mask |= 1 << m_objects[i];
  return mask;
}

void cClauseObjBtn::SetTimerCodes(int value) {
  const int t1 = value & 0xFF;
  const int t2 = (value >> 8) & 0xFF;
  const bool changed = t1 != m_timer1 || t2 != m_timer2;
  m_timer1 = t1;
  m_timer2 = t2;
  if (changed && isVisible()) update();
}

void cClauseObjBtn::Clear() {
  inUse = false;
  selected = false;
  current = false;
  triggerFlag = false;
  m_state = -1;
  for (int& o : m_objects) o = -1;
  m_and = 0;
  m_timer1 = 0;
  m_timer2 = 0;
}

int cClauseObjBtn::HitTest(const QPoint& point) const {
  if (!rect().contains(point)) return -1;
  if (point.x() < width() - kCloseStrip) return 0;
  return point.y() < height() / 2 ? 1 : 2;
}

void cClauseObjBtn::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  if (hovered) return;
  setMouseTracking(true);
  emit sig_Touched(this);
  hovered = true;
}

void cClauseObjBtn::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  hovered = false;
  setMouseTracking(false);
}

void cClauseObjBtn::mousePressEvent(QMouseEvent* event) {
  setDown(true);
  m_pressPos = event->pos();
  event->accept();
}

void cClauseObjBtn::mouseReleaseEvent(QMouseEvent* event) {
  setDown(false);
  event->accept();
  if (!hovered || m_state == -1) return;
  if ((closable & 1) && HitTest(event->pos()) > 0)
    emit sig_CloseClicked(this);
  else
    emit sig_Clicked(this);
}

void cClauseObjBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, isDown()  ? ClauseButtonLook::Pressed()
                : current ? ClauseButtonLook::Current()
                          : ClauseButtonLook::Normal());
  // A button chosen as the start of a link being drawn is framed like a checked one.
  if (isChecked() || selected) {
    QPen frame(QColor(153, 204, 255), 4);
    p.setPen(frame);
    p.drawRect(r.adjusted(2, 2, -2, -2));
  }
  int usableRight = r.right();
  if (closable & 1) {
    ClauseButtonLook::PaintCloseCross(p, r);
    usableRight = r.right() - 9;
  }
  p.setFont(font());
  if ((m_timer1 == 0 && m_timer2 == 0) || m_state == -1) {
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text());
    return;
  }
  static const QPixmap timerPicture(":/icon/res/ClauseTimerAND.png");
  const QRect pic(usableRight - 24, r.center().y() - 8, 20, 16);
  if (!timerPicture.isNull()) p.drawPixmap(pic, timerPicture);
  const QRect textArea(r.left() + 3, r.top() + 2, pic.left() - r.left() - 6, r.height() / 2);
  p.setPen(Qt::black);
  p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text());
  p.setPen(QPen(QColor(7, 142, 47), 1));
  p.drawLine(textArea.right(), textArea.center().y(), pic.left(), pic.center().y());
  p.drawLine(textArea.left(), textArea.bottom() + 2, pic.left(), pic.center().y());
  const QRect marks(r.left() + 3, r.center().y(), pic.left() - r.left() - 6, r.height() / 2 - 2);
  if (m_timer1 != 0) {
    p.setPen(ClauseButtonLook::TimerCodeColour(m_timer1));
    p.drawText(marks, Qt::AlignLeft | Qt::AlignVCenter, "T1");
  }
  if (m_timer2 != 0) {
    p.setPen(ClauseButtonLook::TimerCodeColour(m_timer2));
    p.drawText(marks, Qt::AlignRight | Qt::AlignVCenter, "T2");
  }
}
