#pragma once
// Colours and the close cross shared by the clause editor's buttons.
#include <QColor>
#include <QRect>

class QPainter;
class QPoint;
class QWidget;

namespace ClauseButtonLook {

inline QColor Pressed() { return QColor(144, 185, 183); }
inline QColor UnderMouse() { return QColor(202, 221, 220); }
inline QColor Current() { return QColor(255, 204, 153); }
inline QColor Normal() { return QColor(230, 235, 253); }
// Colour of a timer condition code (0 none, 1 and 2 reached, 3 not yet).
QColor TimerCodeColour(int code);
// The close cross area: right - 9 to right - 3, top + 2 to top + 8.
QRect CloseCrossRect(const QRect& r);
void PaintCloseCross(QPainter& p, const QRect& r);

}  // namespace ClauseButtonLook

// Whether the point lies in the close cross of the widget.
bool TriggerCloseHit(const QWidget* widget, const QPoint& point);
