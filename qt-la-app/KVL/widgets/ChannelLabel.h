#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// The painted name cell at the left of a waveform row: the label's name, the
// decoder bound to it in smaller type, a background by row kind and the
// expand triangle, advanced-settings icon and mark the row asks for. The
// waveform area writes the display members directly, then calls update().
class ChannelLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ChannelLabel(QWidget* parent = nullptr);

  void SetTexts(const QString& main, const QString& decode);
  // Points in the parent's coordinates.
  bool HitsAdvancedIcon(const QPoint& point) const;
  bool HitsTriangle(const QPoint& point) const;

  // The squares of the triangle and of the advanced icon, in the label.
  QRect TriangleRect() const;
  QRect AdvancedIconRect() const;

  QString MainText = "Label";
  QString DecodeText = "Decode";
  int Selected = 0;
  int RowKind = 0;
  bool HasTriangle = false;
  bool Expanded = false;
  bool Marked = false;
  bool ShowAdvanced = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
