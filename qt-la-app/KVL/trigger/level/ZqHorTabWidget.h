#pragma once
// Self-drawn page container with a strip of tabs stacked at its left edge
// (30 pixels per tab) and the selected page to the right of the strip.
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class ZqHorTabWidget : public QWidget {
 public:
  static constexpr int kTabHeight = 30;

  explicit ZqHorTabWidget(QWidget* parent);

  void AddTab(const QString& title, QWidget* page);
  void SetTabButtonColors(bool alternate);
  void SetCurrentTab(int index);

  int currentIndex() const { return m_current; }
  int stripWidth() const { return m_stripWidth; }
  int count() const { return m_pages.size(); }
  QWidget* page(int i) const { return m_pages.value(i); }
  QString title(int i) const { return m_titles.value(i); }
  QColor pageColor() const { return m_pageColor; }
  QColor stripColor() const { return m_stripColor; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor m_pageColor = Qt::white;
  QColor m_stripColor = Qt::lightGray;
  int m_current = 0;
  int m_stripWidth = 0;
  QStringList m_titles;
  QList<QWidget*> m_pages;
};
