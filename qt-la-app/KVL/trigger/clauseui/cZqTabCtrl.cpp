#include "trigger/clauseui/cZqTabCtrl.h"

#include <QMouseEvent>

void cZqTabCtrl::mousePressEvent(QMouseEvent* event) { event->accept(); }
