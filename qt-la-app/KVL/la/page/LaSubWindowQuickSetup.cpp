// The tool bar's acquisition choices reach the capture controller here, and
// the quick setups: a storage-bus environment or a decoder's recommended
// capture, confirmed by the user and applied in one step.
#include <QMessageBox>

#include "device/capture/DeviceCapabilities.h"
#include "device/capture/QuickEnvironmentTable.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/settings/QuickSetConfirmDialog.h"
#include "la/settings/QuickSetParams.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "pages/PageHost.h"

namespace {
constexpr qint64 kLiveRateLimit = 200000000;
constexpr qint64 kMultiDeviceRateLimit = 250000000;
}  // namespace

void LaSubWindow::ConnectToolBar() {
  LaToolBarPageQueries q;
  q.maxSampleRate = [this] { return GetMaxSampleRate(SlotNumber[0]); };
  q.minSampleRate = [this] { return GetMinSampleRate(); };
  q.modelGroup220Or225 = [this] {
    const int model = QueryModelId();
    return IsModelGroup220(model) || IsModelGroup225(model);
  };
  q.triggerFirmwareIds = [this] { return QueryFirmwareIdList2(SlotNumber[0]); };
  q.captureFirmwareIds = [this] { return QueryFirmwareIdList(SlotNumber[0], false); };
  q.protocolNames = [this] { return area_->Catalogue().displayNames; };
  q.recentFiles = [this](QStringList* files) {
    PageHost* host = Host();
    if (!host) return false;
    *files = host->RecentFileList();
    return true;
  };
  toolBar_->SetPageQueries(q);

  XRN_LaCapture* c = capture_.get();
  connect(toolBar_, &LaToolBar::sig_SampleRateChanged, c, [c](qlonglong rate) { c->setSampleRate(rate); });
  connect(toolBar_, &LaToolBar::sig_TrigTypeSelected, c, &XRN_LaCapture::on_TriggerSetting);
  connect(toolBar_, &LaToolBar::sig_UpdateClkMode, c, &XRN_LaCapture::setClockMode);
  connect(toolBar_, &LaToolBar::sig_ExtClkSpeedChanged, c, &XRN_LaCapture::onExtClkSpeedChanged);
  connect(c, &XRN_LaCapture::sig_UpdateCaptureInfo, toolBar_, &LaToolBar::on_LaCaptureInfoUpdate);
  connect(c, &XRN_LaCapture::sig_UpdateMemory, toolBar_, &LaToolBar::on_LaRecLengthUpdate);
  connect(c, &XRN_LaCapture::sig_UpdateExtClkSpd, toolBar_, &LaToolBar::on_ExtClkUpdated);
  connect(toolBar_, &LaToolBar::sig_ShowMsgHintOnWfmArea, area_, &WaveformArea::on_ShowMsgHint);
  connect(toolBar_, &LaToolBar::sig_QuickEnvSelectQRX, this, &LaSubWindow::on_QuickEnvSelQRX);
  connect(toolBar_, &LaToolBar::sig_QuickEnvSelectLA, this, &LaSubWindow::on_QuickEnvSelLA);
  connect(toolBar_, &LaToolBar::sig_bnOpenFile_clicked, this, [this] {
    if (PageHost* host = Host()) host->OpenFileFromPage(QString());
  });
  connect(toolBar_, &LaToolBar::sig_bnOpenSelFile, this, [this](QString path) {
    if (PageHost* host = Host()) host->OpenFileFromPage(path);
  });
  connect(toolBar_, &LaToolBar::sig_bnCh2Language, this, [this](QString& code) {
    if (PageHost* host = Host()) host->ChangeLanguageFromPage(code);
  });
}

void LaSubWindow::BindCaptureSlots() {
  // A quick setup sends its trigger at once, not only at the next capture.
  int vm[kMaxSlots];
  for (int i = 0; i < kMaxSlots; ++i) vm[i] = SlotNumber[i];
  capture_->setVMIndex(vm, qBound(1, SlotCount, kMaxSlots));
}

int LaSubWindow::QuickSetupConfirm(const QString& name, QuickSetParams* setting, int index) {
  ::QueryModelId(this, 0);
  CaptureSettingsSnapshot now;
  capture_->GetCaptureSettingsSnapshot(&now);
  QuickSetParams current;
  current.sampleRate = qint64(now.sampleRate);
  for (int p = 0; p < 16; ++p) current.thresholds[p] = now.thresholds[p];
  current.triggerKind = now.triggerKind;
  current.slotB = now.podBMapping;
  current.transitional = now.timeStamp;

  const bool multi = SlotCount > 1;
  auto cap = [&](QuickSetParams* s) {
    if (capture_->IsLiveMode()) s->sampleRate = std::min<qint64>(s->sampleRate, kLiveRateLimit);
    if (multi) s->sampleRate = std::min<qint64>(s->sampleRate, kMultiDeviceRateLimit);
  };
  if (setting->sampleRate == 0) setting->sampleRate = capture_->MaxSampleRate(index);
  cap(setting);

  QuickSetConfirmDialog dialog(name, setting, &current, PodCount(), this);
  if (dialog.exec() != QDialog::Accepted) return 0;
  const int flags = dialog.GetResultFlags();
  if (!(flags & QuickSetConfirmDialog::UseRate)) setting->sampleRate = current.sampleRate;
  if (!(flags & QuickSetConfirmDialog::UseThreshold))
    std::copy(std::begin(current.thresholds), std::end(current.thresholds), setting->thresholds);
  if (!(flags & QuickSetConfirmDialog::UseSlot)) setting->slotB = current.slotB;
  if (!(flags & QuickSetConfirmDialog::UseTriggerType)) setting->triggerKind = current.triggerKind;
  const bool transitional = flags & QuickSetConfirmDialog::Transitional;
  const bool overwrite = flags & QuickSetConfirmDialog::OverwriteLabels;
  int result = 5;
  if (transitional && overwrite)
    result = 131;
  else if (transitional)
    result = 133;
  else if (overwrite)
    result = 3;
  cap(setting);
  return result;
}

void LaSubWindow::on_QuickEnvSelQRX(int iQuickEnvIndex, int iTipSel) {
  int position = 0;
  const QuickEnvironment* env = FindQuickEnvironment(iQuickEnvIndex, &position);
  if (!env) return;
  QuickSetParams settings;
  settings.sampleRate = 200000000;
  settings.triggerKind = env->triggerKind;
  for (int64_t& t : settings.thresholds) t = env->thresholdMv;
  std::vector<int> capture = {0, 1, 2, 3};
  std::vector<int> labels = capture;
  if (!env->tips.empty()) {
    if (iTipSel < 0 || size_t(iTipSel) >= env->tips.size()) return;
    const QuickEnvironmentTip& tip = env->tips[size_t(iTipSel)];
    settings.sampleRate = qint64(tip.sampleRate);
    settings.slotB = quint8(tip.podB);
    capture = tip.captureChannels;
    labels = tip.labelChannels;
  }
  const QString name = QString::fromLatin1(env->name);
  const int result = QuickSetupConfirm(name, &settings, int(capture.size()));
  if (result == 0) return;
  BindCaptureSlots();
  capture_->QuickEnvSelect(position, iTipSel, settings.triggerKind, quint64(settings.sampleRate),
                           int(capture.size()), capture.data(), settings.slotB != 0,
                           int(settings.thresholds[0]), result & 0x80);
  area_->ApplyQuickEnvironment(name, int(labels.size()), labels.data(), result & 2);
  RefreshView();
}

void LaSubWindow::on_QuickEnvSelLA(QString strDecodeName) {
  ::QueryModelId(this, 0);
  QuickSetParams settings;
  settings.sampleRate = 200000000;
  settings.triggerKind = 2;
  for (int64_t& t : settings.thresholds) t = 1600;
  const int result = QuickSetupConfirm(strDecodeName, &settings, 0);
  if (result == 0) return;
  BindCaptureSlots();
  capture_->QuickEnvSelect(0, 0, settings.triggerKind, quint64(settings.sampleRate), 0, nullptr,
                           settings.slotB != 0, int(settings.thresholds[0]), result & 0x80);
  area_->ApplyQuickEnvironment(strDecodeName, 0, nullptr, result & 2);
  RefreshView();
}
