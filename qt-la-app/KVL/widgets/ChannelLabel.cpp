#include "widgets/ChannelLabel.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DisplayFonts.h"

namespace {

constexpr int kTriangleLeft = 5;
constexpr int kTriangleSide = 12;
constexpr int kTextLeft = kTriangleLeft + kTriangleSide + 4;  // 5 pixels right of the triangle

QColor kindColour(int kind) {
  switch (kind) {
    case 1:
      return QColor(255, 255, 196);
    case 2:
      return QColor(200, 255, 255);
    case 4:
      return QColor(254, 220, 230);
    case 5:
      return QColor(255, 220, 169);
    default:
      return QColor(240, 240, 240);
  }
}

bool showsAdvanced(int kind, bool show) { return show && (kind == 1 || kind == 2); }

}  // namespace

ChannelLabel::ChannelLabel(QWidget* parent) : QWidget(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(265, 73);
  setFont(QFont("Arial", 10));
  setWindowTitle("Form");
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout");
  layout->setSpacing(2);
  layout->setContentsMargins(2, 2, 2, 2);
}

void ChannelLabel::SetTexts(const QString& main, const QString& decode) {
  MainText = main;
  DecodeText = decode;
  update();
}

QRect ChannelLabel::TriangleRect() const {
  return QRect(kTriangleLeft, (height() - kTriangleSide) / 2, kTriangleSide, kTriangleSide);
}

QRect ChannelLabel::AdvancedIconRect() const {
  const int side = std::clamp(height() - 4, 10, 15);
  return QRect(width() - side - 2, 2, side, side);
}

bool ChannelLabel::HitsAdvancedIcon(const QPoint& point) const {
  if (!showsAdvanced(RowKind, ShowAdvanced)) return false;
  return AdvancedIconRect().contains(mapFromParent(point));
}

bool ChannelLabel::HitsTriangle(const QPoint& point) const {
  return TriangleRect().contains(mapFromParent(point));
}

void ChannelLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  const QFont font = GetDisplayFont(1);
  painter.setFont(font);

  if (Selected != 0) {
    painter.fillRect(r, QColor(0, 0, 255));
    painter.setPen(Qt::white);
  } else {
    painter.fillRect(r, kindColour(RowKind));
    if (RowKind == 4 || RowKind == 5) {
      QPixmap icon(":icon/res/MSO_DS_SIG.png");
      if (!icon.isNull()) {
        if (icon.height() > r.height())
          icon = icon.scaledToHeight(r.height() * 9 / 10, Qt::SmoothTransformation);
        painter.setOpacity(0.4);
        painter.drawPixmap(r.right() - icon.width(), (r.height() - icon.height()) / 2, icon);
        painter.setOpacity(1.0);
      }
    }
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
  }

  QRect textArea = r;
  if (HasTriangle) {
    const QRect tri = TriangleRect();
    QPolygon shape;
    if (Expanded)
      shape << QPoint(12, 12) << QPoint(12, 0) << QPoint(0, 12);
    else
      shape << QPoint(4, 0) << QPoint(4, 12) << QPoint(11, 6);
    shape.translate(tri.topLeft());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor fill = Selected != 0 ? Qt::white : Qt::black;
    painter.setPen(fill);
    painter.setBrush(fill);
    painter.drawPolygon(shape);
    painter.restore();
    textArea.setLeft(kTextLeft);
  }

  if (showsAdvanced(RowKind, ShowAdvanced)) {
    const QRect icon = AdvancedIconRect();
    painter.drawPixmap(icon, QPixmap(":icon/res/XWT_BN_ADV.png"));
  }

  painter.drawText(textArea.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, MainText);

  QFont small(font.family());
  small.setPointSize(std::max(1, font.pointSize() - 2));
  painter.setFont(small);
  const int width = QFontMetrics(small).horizontalAdvance(DecodeText);
  const Qt::Alignment across = width <= textArea.width() ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawText(textArea, across | Qt::AlignBottom, DecodeText);

  if (Marked) painter.fillRect(QRect(2, 2, 4, 4), Qt::red);
  painter.setFont(font);
}
