// The state diagram behind the clause editor's buttons: the legend, the
// True chain from "Run" down the state column, the False links, the
// Trigger arrows, the link being drawn and the timer and counter marks.
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqClosableBtn.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"

namespace {

const QColor kTrueColour(0, 0, 255);
const QColor kFalseColour(0, 125, 0);
const QColor kTriggerColour(200, 0, 0);

QPen DiagramPen(const QColor& c, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(c, 2, style, Qt::SquareCap, Qt::MiterJoin);
  return pen;
}

}  // namespace

void VirtualClauseTrig_UI::DrawArrowHead(QPainter* p, const QPointF& tip, const QPointF& from) {
  // Two strokes from one pixel beside the tip back to six beside and five
  // before it, along the direction of the line.
  QLineF dir(from, tip);
  if (dir.length() <= 0) return;
  const QPointF u = (tip - from) / dir.length();
  const QPointF n(-u.y(), u.x());
  p->drawLine(tip - n * 1, tip - n * 6 - u * 5);
  p->drawLine(tip + n * 1, tip + n * 6 - u * 5);
}

void VirtualClauseTrig_UI::DrawLegendItem(QPainter* p, int y, const QColor& colour, const QString& text) {
  const QRect item(190, y, 100, 28);
  p->setPen(DiagramPen(colour));
  const QPointF a(item.left(), item.center().y());
  const QPointF b(item.left() + 30, item.center().y());
  p->drawLine(a, b);
  DrawArrowHead(p, b, a);
  p->setPen(Qt::black);
  p->setFont(QFont("Arial", 9));
  p->drawText(QRect(item.left() + 38, item.top(), item.width() - 38, item.height()), Qt::AlignVCenter, text);
}

void VirtualClauseTrig_UI::PaintFalseLink(QPainter* p, int from, int to) {
  const QRect a = m_btns[from]->geometry();
  const QRect b = m_btns[to]->geometry();
  if (from == to) {
    const qreal r = a.height() / 4.0;
    const QPointF c(a.right() + 1, a.top());
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p->drawArc(circle, -90 * 16, 270 * 16);
    const QPointF tip(c.x() - r, c.y());
    DrawArrowHead(p, tip, tip + QPointF(0, -3));
    return;
  }
  const int off = FalseLinkOffset(from);
  if (to < from) {
    const int x = a.left() - off;
    const QPointF p0(a.left(), a.center().y());
    const QPointF p1(x, a.center().y());
    const QPointF p2(x, b.center().y());
    const QPointF p3(b.left(), b.center().y());
    p->drawLine(p0, p1);
    p->drawLine(p1, p2);
    p->drawLine(p2, p3);
    DrawArrowHead(p, p3, p2);
  } else {
    const int x = a.right() + 1 + off;
    const QPointF p0(a.right() + 1, a.center().y());
    const QPointF p1(x, a.center().y());
    const QPointF p2(x, b.center().y());
    const QPointF p3(b.right() + 1, b.center().y());
    p->drawLine(p0, p1);
    p->drawLine(p1, p2);
    p->drawLine(p2, p3);
    DrawArrowHead(p, p3, p2);
  }
}

void VirtualClauseTrig_UI::PaintStateDiagram(QPainter* painter) {
  if (!painter || !m_stateArea || !m_stateArea->isVisible() || !m_btns[0]) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (m_stateArea->window() == window() && m_stateArea != this)
    painter->translate(m_stateArea->mapTo(this, QPoint(0, 0)));

  DrawLegendItem(painter, 50, kTrueColour, tr("True"));
  DrawLegendItem(painter, 85, kFalseColour, tr("False"));
  DrawLegendItem(painter, 120, kTriggerColour, tr("Trigger"));

  const QRect trig = m_trigBtn->geometry();
  painter->setPen(DiagramPen(kTriggerColour));
  for (int i = 0; i < m_btnCount; ++i) {
    if (!m_btns[i]->triggerFlag) continue;
    const QRect g = m_btns[i]->geometry();
    const QPointF a(g.right() + 1, g.center().y());
    const QPointF d(trig.left(), trig.center().y());
    const qreal mid = (a.x() + d.x()) / 2;
    painter->drawLine(a, QPointF(mid, a.y()));
    painter->drawLine(QPointF(mid, a.y()), QPointF(mid, d.y()));
    painter->drawLine(QPointF(mid, d.y()), d);
    DrawArrowHead(painter, d, QPointF(mid, d.y()));
  }

  painter->setPen(DiagramPen(kFalseColour));
  for (int i = 0; i < m_btnCount; ++i) {
    const int to = m_btns[i]->link;
    if (to < 0 || to >= m_btnCount || !m_btns[to]->isVisible()) continue;
    PaintFalseLink(painter, i, to);
  }

  painter->setPen(DiagramPen(kTrueColour));
  QPointF from(m_runLabel->geometry().center().x(), m_runLabel->geometry().bottom() + 1);
  for (int i = 0; i < m_btnCount; ++i) {
    const QRect g = m_btns[i]->geometry();
    const QPointF to(g.center().x(), g.top() - 1);
    const QPointF start(to.x(), from.y());
    painter->drawLine(start, to);
    DrawArrowHead(painter, to, start);
    from = QPointF(g.center().x(), g.bottom() + 1);
  }

  if (m_selected >= 0 && m_selected < m_btnCount) {
    painter->setPen(DiagramPen(QColor(10, 100, 250), Qt::DotLine));
    const QRect g = m_btns[m_selected]->geometry();
    if (m_trigHover) {
      const QPointF a(g.right() + 1, g.center().y());
      const QPointF d(trig.left(), trig.center().y());
      const qreal mid = (a.x() + d.x()) / 2;
      painter->drawLine(a, QPointF(mid, a.y()));
      painter->drawLine(QPointF(mid, a.y()), QPointF(mid, d.y()));
      painter->drawLine(QPointF(mid, d.y()), d);
    } else if (m_hover >= 0 && m_hover < m_btnCount && m_btns[m_selected]->link >= 0) {
      PaintFalseLink(painter, m_selected, m_hover);
      painter->setPen(QPen(QColor(255, 100, 39), 1));
      painter->drawRect(m_btns[m_hover]->geometry().adjusted(-1, -1, 0, 0));
    }
  }
  PaintStateMarks(painter);
  painter->restore();
}

void VirtualClauseTrig_UI::PaintStateMarks(QPainter* p) {
  if (!m_record) return;
  p->setPen(QColor(236, 128, 9));
  p->setFont(QFont("Arial", 9));
  for (int i = 0; i < m_btnCount && i < 8; ++i) {
    const int s = m_btns[i]->StateNumber();
    const QRect g = m_btns[i]->geometry();
    const QRect right(g.right() + 2, g.top(), 30, g.height());
    const QRect left(g.left() - 32, g.top(), 30, g.height());
    if (s >= 0 && s < 8) {
      const uint16_t w = LeBytes::Get16(m_record->stateEntry(s) + 1);
      if (w & (1u << 10)) p->drawText(right, Qt::AlignLeft | Qt::AlignVCenter, "T1");
      if (w & (1u << 11)) p->drawText(right, Qt::AlignRight | Qt::AlignVCenter, "T2");
      if (w & (1u << 14)) p->drawText(left, Qt::AlignLeft | Qt::AlignVCenter, "C1");
      if (w & (1u << 15)) p->drawText(left, Qt::AlignRight | Qt::AlignVCenter, "C2");
    } else if (s == 8 || s == 9) {
      const uint8_t b1 = m_record->counterStateEntry(s - 8)[1];
      if (b1 & 0x20) p->drawText(left, Qt::AlignLeft | Qt::AlignVCenter, "C1");
      if (b1 & 0x40) p->drawText(left, Qt::AlignRight | Qt::AlignVCenter, "C2");
    }
  }
}
