// The acquisition-setting dialogs the tool bar opens on an LA page: the
// page runs them (the capture controller opens no window) and hands the
// accepted settings to the controller.
#include "la/page/LaSubWindow.h"

#include "core/TriggerClockRate.h"

#include <cstring>
#include "device/capture/XRN_LaCapture.h"
#include "la/settings/ChPhaseHist.h"
#include "la/settings/ChPhaseSetting.h"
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

void LaSubWindow::onPhaseSetting(QWidget* pWidget) {
  ChannelDeskewTable table;
  std::memcpy(table.steps, capture_->DeskewSettings(), ChannelDeskewTable::kSize);
  const bool highRate = capture_->IsPodBRequested() && capture_->GetSelectedSampleRate() >= 2000000000ull;
  qint32 thresholds[4];
  for (int p = 0; p < 4; ++p) thresholds[p] = capture_->GetThreshold(p);
  const int firmware = capture_->GetFirmwareModeId();
  const int slot = SlotNumber[0] < kNoSlot ? int(SlotNumber[0]) : int(XRN_LaCapture::kNoSlot);
  ChPhaseSetting dialog(slot, SettingChannelCount(), highRate, area_, &table,
                        capture_->Settings().deskewEnabled, thresholds, 4, pWidget ? pWidget : this);
  if (dialog.exec() == QDialog::Accepted) {
    dialog.GetDeskewTable(&table);
    capture_->SetDeskewSettings(reinterpret_cast<const quint8*>(table.steps), dialog.IsLabelView());
  }
  // The auto deskew ran the analyzer with its own firmware.
  if (dialog.AutoDeskew()) capture_->setLaMode(firmware);
}
