// The zoom strip above the waveform (an overview of the whole capture with
// the shown range and the cursors drawn over it) and the cursor controls of
// the tool bar, wired to the waveform area.
#include "la/page/LaSubWindow.h"

#include "device/capture/XRN_LaCapture.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPainter>

void LaSubWindow::ConnectCursorControls() {
  connect(toolBar_, &LaToolBar::sigAddCursor_clicked, area_, &WaveformArea::onAddNewCursor);
  connect(toolBar_, &LaToolBar::sigDelCursor_clicked, area_, &WaveformArea::onDelCursor);
  connect(toolBar_, &LaToolBar::sig_MoveToAction, area_, &WaveformArea::onMoveToAction);
  connect(area_, &WaveformArea::sig_CursorUpdate, toolBar_, &LaToolBar::on_CursorUpdate);
  connect(toolBar_, &LaToolBar::sig_UpdateZoomWnd, this, &LaSubWindow::onUpdateZoomWindow);
  connect(capture_.get(), &XRN_LaCapture::UpdateTrigCursorPos, area_, &WaveformArea::onTrigCursorPosChanged);
  // The strip's clear window and cursor marks follow the view and cursors.
  connect(area_, &WaveformArea::sig_DisplayRangeChange, this, &LaSubWindow::onZoomUpdate_Mask);
  connect(area_, &WaveformArea::sig_CursorUpdate, this, &LaSubWindow::onZoomUpdate_Mask);
  connect(area_, &WaveformArea::sig_CursorMoved, this, &LaSubWindow::onZoomUpdate_Mask);
  toolBar_->on_CursorUpdate(area_->Cursors());
  toolBar_->on_UpdateZoomWnd(int(zoomSel_));
}

void LaSubWindow::onUpdateZoomWindow(int i32ZoomSel) {
  zoomSel_ = i32ZoomSel;
  if (i32ZoomSel == -1) {
    zoomStrip_->hide();
    return;
  }
  zoomStrip_->show();
  zoomStrip_->setFixedHeight(area_->ZoomWindowHeight(i32ZoomSel));
  pixZoom_ = area_->GetZoomWaveform(i32ZoomSel, zoomStrip_->width(), zoomStrip_->height());
  onZoomUpdate_Mask();
}

void LaSubWindow::onZoomUpdate_Entire() { onUpdateZoomWindow(int(zoomSel_)); }

void LaSubWindow::onZoomUpdate_Mask() {
  if (pixZoom_.isNull()) return;
  QPixmap pix = pixZoom_;
  {
    QPainter p(&pix);
    area_->DrawZoomViewRange(&p, zoomStrip_->width(), zoomStrip_->height());
    area_->DrawZoomCursors(&p, zoomStrip_->width(), zoomStrip_->height());
  }
  zoomStrip_->setPixmap(pix);
}

void LaSubWindow::onZoomWndMouseEvent(QEvent* pEvent) {
  area_->ZoomWindowMouseEvent(pEvent, zoomStrip_->width());
  if (pEvent->type() == QEvent::MouseButtonPress || pEvent->type() == QEvent::MouseMove)
    zoomStrip_->setCursor(area_->IsPanning() ? Qt::ClosedHandCursor : Qt::ArrowCursor);
  else if (pEvent->type() == QEvent::MouseButtonRelease)
    zoomStrip_->setCursor(Qt::OpenHandCursor);
}

bool LaSubWindow::ZoomStripEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      onZoomWndMouseEvent(event);
      return true;
    case QEvent::Resize:
      // The overview is drawn for the strip's width.
      if (zoomSel_ != -1) onZoomUpdate_Entire();
      return false;
    default:
      return false;
  }
}
