#include "pages/PAWaitStopThread.h"

#include "pages/PAWaitCapture.h"

PAWaitStopThread::PAWaitStopThread(PAWaitCapture* page, std::shared_ptr<PAWaitShared> shared,
                                   bool waitForDevice)
    : page_(page), shared_(std::move(shared)), waitForDevice_(waitForDevice) {}

int PAWaitStopThread::CaptureProgress(const PAWaitCapture& page, bool waitForDevice, bool decoding,
                                      bool* first) {
  const int k = decoding ? 4 : 2;
  if (waitForDevice) {
    const int pending = page.GetDevicePendingPercent();
    if (pending != 0 || *first) {
      *first = pending != 0;
      return (100 - pending) / k;
    }
    return (100 - page.GetProgressPercent()) / k + 25;
  }
  if (page.IsTransferPhase()) return page.GetTransferProgress();
  if (decoding) return (100 - page.GetProgressPercent()) / 2 + page.GetWaveformConvertPercent() / 10;
  return 100 - page.GetProgressPercent();
}

void PAWaitStopThread::process() {
  const bool decoding = page_->DecodingFollows();
  bool first = true;
  int p = 0;
  while (page_->IsCaptureRunning() && !shared_->cancel) {
    page_->RequestStatusBarUpdate();
    if (page_->HasCaptureWorker()) {
      p = CaptureProgress(*page_, waitForDevice_, decoding, &first);
      if (!waitForDevice_ && page_->IsTransferPhase())
        emit sig_UpdatePADataProgressMsg(page_->GetStateText());
    }
    emit sig_UpdatePADataProgress(p);
    shared_->Pause(300);
  }
  if (decoding && !shared_->decodeDone) {
    emit sig_EnableCancel(true);
    while (!shared_->decodeDone && !shared_->cancel) shared_->Pause(10);
  }
  emit sig_EnableCancel(false);
  page_->RequestStatusBarUpdate();
  shared_->Pause(300);
  emit finished();
}
