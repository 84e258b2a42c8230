#include "dso/link/LegacyDsoAdapter.h"

#include <cstring>

#include "dso/link/DsoBrandTable.h"

namespace DsoStackV2 {

LegacyDsoAdapter::LegacyDsoAdapter(StackDso* driver, int brand) : driver_(driver), brand_(brand) {}

LegacyDsoAdapter::~LegacyDsoAdapter() {
  if (driver_ && connected_) driver_->Disconnect();
  connected_ = false;
  setUp_ = false;
  state_ = DsoStateIdle;
}

bool LegacyDsoAdapter::Open(const DsoOpenSettings& settings) {
  if (!driver_) return false;
  const int kind = ResolveConnectionKind(settings.brand, settings.connection.kind);
  quint32 address = 0;
  bool lan = false;
  switch (kind) {
    case 1:
    case 4:
    case 5:
    case 6:
      break;
    case 2:
    case 3:
      for (int i = 0; i < 4; ++i)
        address |= (static_cast<quint32>(settings.connection.ipv4[i]) & 0xFF) << (8 * i);
      lan = true;
      break;
    default:
      lastError_ = 1;
      state_ = DsoStateError;
      return false;
  }
  if (driver_->ConnectIp(address, lan ? 1 : 0)) {
    QString name;
    driver_->GetModelName(&name);
    modelName_ = name;
    lastError_ = 0;
    connected_ = true;
    state_ = DsoStateIdle;
    return true;
  }
  lastError_ = driver_->GetLastError();
  connected_ = false;
  state_ = DsoStateError;
  return false;
}

void LegacyDsoAdapter::Close() {
  if (driver_ && connected_) driver_->Disconnect();
  connected_ = false;
  setUp_ = false;
  state_ = DsoStateIdle;
}

bool LegacyDsoAdapter::armThroughDriver(const DsoCaptureSetup& setup) {
  DsoArmSettings arm;
  std::memset(&arm, 0, sizeof(arm));
  arm.analyzerSampleRate = setup.requestedSampleRate;
  arm.triggerPosition = setup.triggerPosition;
  arm.armMode = 1;
  state_ = DsoStateSetUp;
  if (!driver_->SetTrigForStack(&arm)) {
    lastError_ = driver_->GetLastError();
    state_ = DsoStateError;
    return false;
  }
  setUp_ = true;
  state_ = DsoStateArmed;
  return true;
}

bool LegacyDsoAdapter::SetupCapture(const DsoCaptureSetup& setup) {
  if (!IsOpen()) return false;
  driver_->ClearWaveformRead();
  if (setup.kind == 7) {
    state_ = DsoStateArmed;
    return true;
  }
  if (setUp_) {
    PollState();
    return true;
  }
  return armThroughDriver(setup);
}

int LegacyDsoAdapter::PollState() {
  if (!IsOpen()) return DsoStateError;
  if (driver_->IsAcquisitionDone()) {
    state_ = DsoStateTriggered;
    return state_;
  }
  triggerFlags_ = driver_->GetTriggerState();
  if (triggerFlags_ & 4)
    state_ = DsoStateArmed;
  else if (triggerFlags_ & 8)
    state_ = DsoStateSetUp;
  else if (state_ != DsoStateError)
    state_ = DsoStateBusy;
  return state_;
}

bool LegacyDsoAdapter::Stop() { return IsOpen() ? driver_->Stop() : false; }

bool LegacyDsoAdapter::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  if (!driver_->ReadWaveforms()) {
    lastError_ = driver_->GetLastError();
    state_ = DsoStateError;
    return false;
  }
  const int points = driver_->GetRecordLength(true);
  const double position = driver_->GetTriggerPosition();
  const double period = driver_->GetSamplePeriod();
  const int64_t interval = static_cast<int64_t>(period * 1e12);
  if (points < 1) {
    state_ = DsoStateError;
    return false;
  }
  waveforms.channelCount = qBound(0, ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.sampleInterval = interval;
  if (brand_ == 1) {
    // 16-bit samples; the position is in percent of the record.
    waveforms.recordBytes = 2LL * points;
    waveforms.triggerIndex = static_cast<int32_t>(static_cast<double>(points) * position / 100.0);
  } else {
    // The position is in seconds from the record centre.
    waveforms.recordBytes = points;
    waveforms.triggerIndex =
        interval == 0 ? points / 2
                      : static_cast<int32_t>(position * 1e12 / static_cast<double>(interval) + points / 2);
  }
  for (int i = 0; i < waveforms.channelCount; ++i) {
    FillChannelScale(waveforms, i);
    waveforms.samples[i] = static_cast<uint8_t*>(driver_->GetChannelData(i));
  }
  state_ = DsoStateTriggered;
  return true;
}

void LegacyDsoAdapter::FillChannelScale(DsoWaveformSet& waveforms, int channel) const {
  DsoChannelScale& scale = waveforms.scale[channel];
  const int probe = driver_->GetProbeFactor(channel, false);
  if (probe < 0) {
    const int rest = static_cast<int>(static_cast<uint32_t>(probe) & 0x7FFFFFFFu);
    scale.currentProbe = 1;
    scale.probeFactor = rest == 0 ? 1 : 1000 / rest;
  } else {
    scale.probeFactor = probe;
    scale.currentProbe = 0;
  }
  int flags = driver_->GetCoupling(channel) << 2;
  // 2 for a limit and 1 for full bandwidth, as the SCPI devices write it,
  // so that the page reads the records of both routes alike.
  flags += driver_->GetBandwidthLimit(channel) != 0 ? 2 : 1;
  scale.flags = static_cast<int16_t>(flags);
  scale.gain = driver_->GetChannelGain(channel) / 1000.0;
  scale.countOffset = driver_->GetChannelOffset(channel);
  scale.levelOffset = driver_->GetChannelZero(channel) / 1000.0;
}

QString LegacyDsoAdapter::ErrorText() const {
  switch (lastError_) {
    case 0:
      return QString();
    case 1:
      return "Can not find the DSO";
    case 2:
      return "Can not find the VISA";
    default:
      return QString("DSO error code %1").arg(lastError_);
  }
}

}  // namespace DsoStackV2
