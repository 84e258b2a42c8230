// The acquisition-setting dialogs the tool bar opens on an LA page: the
// page runs them (the capture controller opens no window) and hands the
// accepted settings to the controller.
#include "la/page/LaSubWindow.h"

#include "core/TriggerClockRate.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/settings/GlitchFilterDlg.h"
#include "la/settings/SWGlitchFilter.h"
#include "la/waveform/WaveformArea.h"

int LaSubWindow::SettingChannelCount() const {
  const int n = PodCount() * PodWidth();
  return n > 0 ? n : 64;
}

void LaSubWindow::onGlitchFilterChanged(QWidget* pWidget) {
  GlitchFilterDlg dialog(capture_->GetGlitchFilterSetting(),
                         TriggerClockRate(capture_->GetSelectedSampleRate()), SettingChannelCount(),
                         pWidget ? pWidget : this);
  if (dialog.exec() == QDialog::Accepted) capture_->ApplyGlitchFilter(dialog.Setting());
}

void LaSubWindow::onSWGlitchFilterChanged(QWidget* pWidget) {
  SWGlitchFilter dialog(pWidget ? pWidget : this);
  quint8 enables[SWGlitchFilter::kMaxChannels];
  int unit = 0;
  double width = 0;
  capture_->GetSWFilterSetting(enables, &unit, &width);
  dialog.SetEnables(enables);
  dialog.SetUnit(unit);
  dialog.SetWidth(width);
  dialog.Setup(SettingChannelCount(), capture_->GetSelectedSampleRate());
  if (dialog.exec() == QDialog::Accepted)
    capture_->ApplySWFilterSetting(dialog.Enables(), dialog.Unit(), dialog.Width());
}

void LaSubWindow::onSWFilterProgress(double dbProgress, int iFlag) {
  if (iFlag < 17 || iFlag > 22) return;
  onCaptureProgress(dbProgress, iFlag);
  if (iFlag == 21 || iFlag == 22) {
    area_->OnCaptureStored();
    dataChanged_ = true;
  }
}
