#include "trigger/level/ZqHorTabWidget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

ZqHorTabWidget::ZqHorTabWidget(QWidget* parent) : QWidget(parent) {
  QFont f(QStringLiteral("Arial"), 9);
  f.setWeight(QFont::Normal);
  setFont(f);
}

void ZqHorTabWidget::AddTab(const QString& title, QWidget* page) {
  m_titles.append(title);
  m_pages.append(page);
  if (m_pages.size() == 1) SetCurrentTab(0);
  const QFontMetrics fm(font());
  int widest = 0;
  for (const QString& t : m_titles) widest = std::max(widest, fm.horizontalAdvance(t));
  m_stripWidth = widest + 30;
  if (page) setMinimumSize(page->sizeHint().width() + m_stripWidth + 3, page->sizeHint().height());
}

void ZqHorTabWidget::SetTabButtonColors(bool alternate) {
  if (alternate) {
    m_pageColor = QColor(220, 242, 242);
    m_stripColor = QColor(201, 229, 229);
  } else {
    m_pageColor = QColor(227, 242, 255);
    m_stripColor = QColor(200, 229, 255);
  }
  update();
}

void ZqHorTabWidget::SetCurrentTab(int index) {
  if (index < 0 || index >= m_pages.size()) return;
  for (QWidget* p : m_pages)
    if (p) p->hide();
  if (QWidget* p = m_pages[index]) {
    p->move(m_stripWidth + 1, 0);
    p->resize(width() - m_stripWidth - 3, height() - 2);
    p->show();
  }
  m_current = index;
  update();
}

void ZqHorTabWidget::mousePressEvent(QMouseEvent* event) {
  if (event->x() >= m_stripWidth) return;
  int hit = -1;
  for (int i = 0; i < m_titles.size(); ++i) {
    if (event->y() < kTabHeight * (i + 1)) {
      hit = i;
      break;
    }
  }
  if (hit < 0 || hit == m_current || hit >= m_pages.size()) return;
  SetCurrentTab(hit);
}

void ZqHorTabWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetCurrentTab(m_current);
}

void ZqHorTabWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int right = width() - 1;
  const int bottom = height() - 1;
  const int s = m_stripWidth;
  const int c = m_current;
  p.fillRect(rect(), m_pageColor);
  if (s > 0) {
    p.fillRect(QRect(QPoint(0, 0), QPoint(s - 1, bottom)), m_stripColor);
    p.fillRect(QRect(QPoint(0, kTabHeight * c), QPoint(s - 1, kTabHeight * c + 29)), m_pageColor);
  }
  QFont normal(QStringLiteral("Arial"), 9);
  QFont bold = normal;
  bold.setWeight(75);
  p.setPen(Qt::black);
  for (int i = 0; i < m_titles.size(); ++i) {
    p.setFont(i == c ? bold : normal);
    p.drawText(QRect(QPoint(0, kTabHeight * i), QPoint(s - 1, kTabHeight * i + 29)), Qt::AlignCenter,
               m_titles[i]);
  }
  p.setPen(QColor(185, 185, 185));
  p.drawLine(s, 0, s, bottom);
  for (int i = 0; i < m_titles.size(); ++i) p.drawLine(0, kTabHeight * (i + 1), s, kTabHeight * (i + 1));
  if (!m_titles.isEmpty()) {
    p.setPen(m_pageColor);
    p.drawLine(s, kTabHeight * c + 1, s, kTabHeight * c + 29);
  }
  p.setPen(QColor(128, 128, 128));
  p.drawRect(QRect(QPoint(0, 0), QPoint(right - 1, bottom - 1)));
}
