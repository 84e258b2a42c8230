#pragma once

#include <QLabel>
#include <QPixmap>

// A label that shows its picture scaled to its size, keeping its proportions.
class ProportionalPixmapLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ProportionalPixmapLabel(QWidget* parent = nullptr);

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QPixmap ScaledPixmap() const;

 public slots:
  void setPixmap(const QPixmap& picture);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap picture_;
};
