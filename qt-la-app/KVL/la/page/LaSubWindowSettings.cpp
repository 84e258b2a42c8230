// The acquisition-setting dialogs the tool bar opens on an LA page: the
// page runs them (the capture controller opens no window) and hands the
// accepted settings to the controller.
#include "la/page/LaSubWindow.h"

#include "core/TriggerClockRate.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/settings/GlitchFilterDlg.h"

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
