#include "dso/link/DsoStackSession.h"

#include <QDateTime>
#include <cstring>

#include "dso/link/CreateDsoDevice.h"
#include "dso/link/DsoActivityMonitor.h"

DsoStackSession::DsoStackSession()
    : clock_([] { return QDateTime::currentMSecsSinceEpoch(); }), factory_(CreateDsoDevice) {}

DsoStackSession::~DsoStackSession() { Close(); }

void DsoStackSession::dropDevice(bool close) {
  if (!device_) return;
  if (close) device_->Close();
  delete device_;
  device_ = nullptr;
}

bool DsoStackSession::Open(const DsoOpenSettings& settings) {
  dropDevice(true);
  stage_ = DsoStateIdle;
  forcedWaitStart_ = 0;
  errorCode_ = 0;
  errorText_.clear();
  device_ = factory_ ? factory_(settings.brand) : nullptr;
  if (!device_) {
    errorText_ = QString("Unsupported DSO brand %1").arg(settings.brand);
    return false;
  }
  if (!device_->Open(settings)) {
    errorCode_ = device_->LastError();
    errorText_ = device_->ErrorText();
    dropDevice(false);
    stage_ = DsoStateError;
    return false;
  }
  if (device_->ChannelCount() > 0) {
    stage_ = DsoStateIdle;
    return true;
  }
  errorCode_ = device_->LastError();
  errorText_ = "The DSO reported no channel";
  const QString detail = device_->ErrorText();
  if (!detail.isEmpty()) errorText_ += ": " + detail;
  dropDevice(true);
  stage_ = DsoStateError;
  return false;
}

void DsoStackSession::Close() {
  dropDevice(true);
  stage_ = DsoStateIdle;
  forcedWaitStart_ = 0;
}

bool DsoStackSession::IsOpen() const { return device_ && device_->IsOpen(); }
int DsoStackSession::ChannelCount() const { return device_ ? device_->ChannelCount() : 0; }
int DsoStackSession::ProbedChannelCount() const { return device_ ? device_->ProbedChannelCount() : 0; }
QString DsoStackSession::ModelName() const { return device_ ? device_->ModelName() : QString(); }
int64_t DsoStackSession::SampleRate() const { return device_ ? device_->SampleRate() : 0; }
QString DsoStackSession::DeviceErrorText() const { return device_ ? device_->ErrorText() : QString(); }

bool DsoStackSession::Arm(const DsoCaptureSetup& setup) {
  if (!IsOpen()) return false;
  forcedWaitStart_ = 0;
  DsoActivityMonitor& activity = DsoActivityMonitor::Instance();
  activity.ClearInterrupt();
  activity.SetStage("capture setup");
  const bool wasSetUp = device_->IsSetUp();
  if (!device_->SetupCapture(setup)) {
    stage_ = DsoStateError;
    return false;
  }
  // Already armed for this capture: arming again would restart it.
  if (wasSetUp) return true;
  device_->RunUserFlow(0);
  if (!device_->ArmSingle()) {
    stage_ = DsoStateError;
    return false;
  }
  stage_ = DsoStateArmed;
  waitFlowRun_ = false;
  readFlowRun_ = false;
  return true;
}

int DsoStackSession::PollTrigger(bool force) {
  if (!IsOpen()) {
    stage_ = DsoStateError;
    return stage_;
  }
  if (!waitFlowRun_) {
    waitFlowRun_ = true;
    device_->RunUserFlow(1);
  }
  DsoActivityMonitor& activity = DsoActivityMonitor::Instance();
  if (activity.IsInterruptRequested()) {
    forcedWaitStart_ = 0;
    stage_ = DsoStateTriggered;
    return stage_;
  }
  activity.SetStage("waiting for trigger");
  stage_ = device_->PollState();
  if (stage_ == DsoStateTriggered) {
    forcedWaitStart_ = 0;
    return stage_;
  }
  if (force) {
    const int64_t now = clock_();
    if (forcedWaitStart_ == 0)
      forcedWaitStart_ = now;
    else if (now - forcedWaitStart_ > kForcedWaitMs)
      stage_ = DsoStateTriggered;
  }
  return stage_;
}

bool DsoStackSession::ReadWaveform(DsoChannelWaveform* table, int count) {
  if (!IsOpen() || !table || count <= 0) return false;
  if (!readFlowRun_) {
    readFlowRun_ = true;
    device_->RunUserFlow(2);
  }
  DsoActivityMonitor::Instance().SetStage("reading waveform");
  DsoWaveformSet set;
  const bool read = device_->ReadWaveforms(set);
  device_->FinishCapture();
  if (!read) return false;
  const int n = qMin(set.channelCount, count);
  const int brand = device_->Brand();
  for (int i = 0; i < n; ++i) {
    DsoChannelWaveform& record = table[i];
    const DsoChannelScale& scale = set.scale[i];
    record.countOffset = scale.countOffset;
    record.levelOffset = scale.levelOffset;
    record.gain = scale.gain;
    record.probeFactor = scale.probeFactor;
    record.currentProbe = scale.currentProbe;
    record.flags = scale.flags;
    record.spareValue = 0;
    record.brand = brand;
    record.sampleInterval = set.sampleInterval;
    record.triggerIndex = set.triggerIndex;
    record.length = 0;
    record.samples = QByteArray();  // the buffer of the last capture goes here
    const int64_t bytes = set.recordBytes;
    if (bytes > 0 && set.samples[i]) {
      int64_t copied = set.byteCounts[i];
      if (copied <= 0 || copied > bytes) copied = bytes;
      record.samples = QByteArray(static_cast<int>(bytes), '\0');
      std::memcpy(record.samples.data(), set.samples[i], static_cast<size_t>(copied));
      // The page and the page files read points, as the legacy route
      // stores them; GW Instek's samples take two bytes each.
      record.length = bytes / record.BytesPerSample();
    }
  }
  for (int i = n; i < count; ++i) {
    table[i].length = 0;
    table[i].samples = QByteArray();
  }
  stage_ = DsoStateTriggered;
  return true;
}

bool DsoStackSession::Stop() { return IsOpen() && device_->Stop(); }
