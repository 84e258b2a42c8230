#pragma once

#include <QRegion>

// The rectangle (x, y, w, h) with each corner rounded by a quarter ellipse of
// radius r: at each corner the r x r square minus the 2r x 2r ellipse is cut.
QRegion RoundedRectRegion(int x, int y, int w, int h, int r);
