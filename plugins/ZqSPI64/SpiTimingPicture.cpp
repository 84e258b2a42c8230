#include "SpiTimingPicture.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <vector>

#include "SpiDrawContext.h"

namespace {

constexpr uint32_t kGreen = 0xCCFFCC;  // (204,255,204) as 0x00BBGGRR
constexpr uint32_t kBlue = 0xFFCC99;   // (153,204,255)
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;

}  // namespace

void SpiTimingPicture::Draw(QPainter* painter, const QRect& rect, uint32_t flags, int wires, int delay) {
  labels_.clear();
  rowTops_.clear();
  SpiDrawContext dc(painter);
  const QFont previousFont = dc.SelectFont(QApplication::font());
  const QPixmap previousBitmap = dc.SelectBitmap(QPixmap());
  dc.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1,
              SpiDrawContext::MakeBrush(0xFFFFFF));

  const bool dpi96 = dc.LogicalDpi(true) == 96;
  const int h = dpi96 ? 10 : 13;
  const int u = dpi96 ? 3 : 5;
  rowHeight_ = h;
  int gap = u;
  int top = 4;
  if (wires == 2) {
    gap = 3 * u;
    top = 15;
  } else if (wires == 3) {
    gap = 2 * u;
    top = 10;
  }
  const int firstTop = top;
  const int bottom = wires * (gap + h);

  dc.SelectPen(SpiDrawContext::MakePen(2, 1, kGrey));
  for (int x = 72; x <= 248; x += 16) {
    dc.MoveTo(x, firstTop - 5);
    dc.LineTo(x, bottom + 7);
  }

  const QPen black = SpiDrawContext::MakePen(0, 1, kBlack);
  dc.SelectPen(black);
  auto label = [&](const QString& text, int rowTop) {
    dc.TextAt(3, rowTop + h, text, text.size());
    labels_ << text;
    rowTops_ << rowTop;
  };

  if (flags & kCs) {
    const bool activeLow = (flags & kCsActiveLow) != 0;
    const int idle = activeLow ? top : top + h;
    const int active = activeLow ? top + h : top;
    const QPoint points[6] = {{40, idle}, {59, idle}, {65, active}, {257, active}, {263, idle}, {282, idle}};
    dc.Polyline(points, 6);
    label(activeLow ? "/CS" : "CS", top);
    top += gap + h;
  }

  {
    std::vector<QPoint> points;
    bool high = true;
    for (int i = 0; i < 12; ++i) {
      const int x = 56 + 16 * i;
      const int y = high ? top : top + h;
      points.push_back({x, y});
      points.push_back({x + 16, y});
      high = !high;
    }
    dc.Polyline(points.data(), int(points.size()));
    label("SCK", top);
    top += gap + h;
  }

  auto cells = [&](int rowTop, bool falling) {
    const int shift = falling ? 0 : 16;
    dc.SelectBrush(SpiDrawContext::MakeBrush(kGreen));
    for (int x = 27 + shift; x + 32 <= 27 + shift + 7 * 32; x += 32) {
      QPolygon cell;
      cell << QPoint(x, rowTop + h / 2) << QPoint(x + 3, rowTop) << QPoint(x + 29, rowTop)
           << QPoint(x + 32, rowTop + h / 2) << QPoint(x + 29, rowTop + h) << QPoint(x + 3, rowTop + h);
      dc.Painter()->drawPolygon(cell);
    }
  };
  int markerBase = 88;
  if (flags & kSdaPhases) {
    dc.FillRect(56, top, 165, top + h + 1, SpiDrawContext::MakeBrush(kGreen));
    dc.FillRect(165, top, 257, top + h + 1, SpiDrawContext::MakeBrush(kBlue));
    dc.TextAt(73, top + h, "Write", 5);
    dc.TextAt(185, top + h, "Read", 4);
    label("SDA", top);
    markerBase = (flags & kSdaFalling) ? 72 : 88;
  } else if (flags & kSda) {
    cells(top, (flags & kSdaFalling) != 0);
    label("SDA", top);
    markerBase = (flags & kSdaFalling) ? 72 : 88;
  } else if (flags & kSdi) {
    cells(top, (flags & kSdiFalling) != 0);
    label("SDI", top);
    top += gap + h;
    cells(top, (flags & kSdoFalling) != 0);
    label("SDO", top);
    markerBase = (flags & kSdiFalling) ? 72 : 88;
  }

  dc.SelectPen(SpiDrawContext::MakePen(0, 1, kRed));
  const int x = 2 * delay + markerBase;
  dc.MoveTo(x, firstTop - 4);
  dc.LineTo(x, bottom + 4);

  dc.SelectBitmap(previousBitmap);
  dc.SelectFont(previousFont);
}
