#pragma once

#include "pa/capture/VoltageRange.h"

#include <QDialog>
#include <QPixmap>
#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;

// "Voltage Range Settings": a vertical voltage scale with two markers the
// user drags to choose the window of a supply-voltage drop trigger. Works
// on a copy of the caller's range; after an accepted exec() the caller
// reads Range() (lower <= upper, rail and scale unchanged).
class cVoltChk : public QDialog {
  Q_OBJECT

 public:
  explicit cVoltChk(const VoltageRange& range, QWidget* parent = nullptr);

  const VoltageRange& Range() const { return m_range; }
  // The drawing area's y of a value and the marker rectangles, for the
  // tests that drag the markers.
  int ValueToY(int value) const;
  QRect LowerMarkerRect() const { return m_lowerRect; }
  QRect UpperMarkerRect() const { return m_upperRect; }
  QWidget* DrawArea() const { return wdDraw; }

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  enum Drag { kDragLower = 0, kDragUpper = 1, kIdle = 2 };

  void BuildForm();
  void RetranslateUi();
  void UpdateMarkerRects();
  void UpdateRangeText();
  int Span() const { return m_range.scaleMaximum - m_range.scaleMinimum; }

  VoltageRange m_range;
  QRect m_lowerRect;
  QRect m_upperRect;
  int m_drag = kIdle;
  QPixmap m_lowerImage;
  QPixmap m_upperImage;

  QWidget* wdDraw = nullptr;
  QLabel* label = nullptr;
  QLineEdit* m_ShowRange = nullptr;
  QPushButton* bnDefault = nullptr;
  QPushButton* bnOK = nullptr;
  QPushButton* bnCancel = nullptr;
};
