// A plug-in that draws its own row ("DrawItQ"): the host lends it a drawing
// list for one paint, paints what it appended and has it release them.
#include "decode/LaDecodeHandler.h"

#include <QMutexLocker>
#include <QPainter>

#include "decode/PluginDrawing.h"

bool LaDecodeHandler::DrawsItself() const { return library_.DrawItQ != nullptr; }

void LaDecodeHandler::PaintPluginGraphics(QPainter* painter, int x, int y, int width, int height,
                                          qint64 start, qint64 end) {
  const qint64 p = qint64(PsPerSample());
  const qint64 m = start / p;
  const qint64 h = (end - start) / p;
  const int32_t rect[4] = {x, y, width == 0 ? x + 1 : x + width, y + height};
  // The plug-in places polyline points on whole samples; the correction
  // moves them by the part of a sample the window starts into. An empty
  // window has no scale: the points stay where the plug-in put them.
  double scale = 1.0;
  double offset = 0.0;
  if (end != start) {
    scale = double(p) * double(h) / double(end - start);
    offset = double(start % p) * width / double(end - start);
  }
  PluginDrawing drawing(painter);
  if (!library_.DrawItQ || !drawing.list()->objects) return;
  const qint64 items = resultsReady_ ? resultCount_ : 0;
  {
    QMutexLocker lock(&library_.CallLock());
    library_.DrawItQ(&cfg_, drawing.list(), rect, m, m + h, int32_t(qMin<qint64>(items, INT32_MAX)));
  }
  drawing.Paint(painter, x, scale, offset);
  QMutexLocker lock(&library_.CallLock());
  library_.DrawItQ(nullptr, drawing.list(), nullptr, 0, 0, 0);
}
