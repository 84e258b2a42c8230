// The LA logger's status window while the page records to disk: created
// once, reused for later recordings, its buttons wired to the capture
// controller's logger stop and cancel.
#include <QFile>

#include "device/capture/XRN_LaCapture.h"
#include "la/files/LaLogStatus.h"
#include "la/page/LaSubWindow.h"
#include "pages/PageHost.h"

void LaSubWindow::OnLoggerStarted(int state, const QByteArray& info, const QString& file, int autoStopMs) {
  if (!logStatus_) {
    logStatus_ = new LaLogStatus(this);
    connect(logStatus_, &LaLogStatus::sig_StopClicked, capture_.get(), &XRN_LaCapture::onLaLogStop);
    connect(logStatus_, &LaLogStatus::sig_CancelClicked, capture_.get(), &XRN_LaCapture::onLaLogCancel);
  }
  logStatus_->UpdateStatus(state, info, file);
  logStatus_->CenterOn(this);
  logStatus_->Reset();
  logStatus_->show();
  if (autoStopMs > 0) logStatus_->ScheduleStop(autoStopMs);
}

void LaSubWindow::OnLoggerStatus(int state, const QByteArray& info, bool notResponding) {
  if (!logStatus_) return;
  logStatus_->UpdateStatus(state, info, QString());
  logStatus_->SetNotRespondingVisible(notResponding);
}

void LaSubWindow::OnLoggerEnded(const QString& file) {
  bool cancelled = false;
  if (logStatus_) {
    logStatus_->SetNotRespondingVisible(false);
    logStatus_->hide();
    cancelled = logStatus_->IsCancelRequested();
  }
  if (file.isEmpty()) return;
  if (cancelled) {
    QFile::remove(file);
  } else if (PageHost* host = Host()) {
    host->OpenFileFromPage(file);
  }
}

void LaSubWindow::PressLoggerStop() {
  if (logStatus_) logStatus_->PressStop();
}

void LaSubWindow::RequestLoggerCancel() {
  if (logStatus_) logStatus_->RequestCancel();
}
