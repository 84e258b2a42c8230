#include "dso/link/TelvoDsoDevice.h"

#include <cmath>
#include <cstring>

#include "dso/link/DsoBrandTable.h"
#include "dso/link/ZqDso.h"
#include "dso/link/ZqDsoStore.h"
#include "zqplatform/Sleep.h"

namespace DsoStackV2 {

namespace {

constexpr int kCycleTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 2000;

bool hasScopeSettings(const DsoCaptureSetup& setup) {
  if (setup.recordLength != 0 || setup.sampleRate != 0 || setup.channelMask != 0 || setup.resolution != 0)
    return true;
  for (int32_t volts : setup.voltsPerDivision)
    if (volts != 0) return true;
  return false;
}

bool positionInRange(double position) { return position >= 0 && position <= 100; }

QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

}  // namespace

TelvoDsoDevice::ScpiPort::ScpiPort() { clock_.start(); }

bool TelvoDsoDevice::ScpiPort::Send(const QString& command) {
  return ZqDsoQuery(command.toLatin1().constData(), nullptr, 0);
}

bool TelvoDsoDevice::ScpiPort::Query(const QString& command, QByteArray& reply) {
  reply.clear();
  char buffer[128] = {};
  if (!ZqDsoQuery(command.toLatin1().constData(), buffer, 127)) return false;
  reply = QByteArray(buffer).trimmed();
  return !reply.isEmpty();
}

void TelvoDsoDevice::ScpiPort::Sleep(int ms) { zqplatform::sleepMs(static_cast<uint32_t>(qMax(0, ms))); }

int64_t TelvoDsoDevice::ScpiPort::ElapsedMs() { return clock_.elapsed(); }

TelvoDsoDevice::TelvoDsoDevice() : LegacyDsoAdapter(new ZqDso, 1) {}

ZqDso* TelvoDsoDevice::zq() const { return static_cast<ZqDso*>(driver_.get()); }

bool TelvoDsoDevice::Open(const DsoOpenSettings& settings) {
  DsoOpenSettings copy = settings;
  copy.brand = 1;
  copy.connection.kind = ResolveConnectionKind(1, settings.connection.kind);
  unsupportedText_.clear();
  zq()->SetAllowSecondLibrary(settings.allowSecondLibrary);
  if (LegacyDsoAdapter::Open(copy)) {
    if (!settings.allowSecondLibrary && !zq()->IsSupportedModel()) {
      const QString model = modelName_.isEmpty() ? QString("unknown model") : modelName_;
      LegacyDsoAdapter::Close();
      lastError_ = kUnsupportedModel;
      state_ = DsoStateError;
      unsupportedText_ =
          QString(
              "The Telvo DSO %1 (product ID 0x%2) is not supported on this connection: only the "
              "two supported models work here.")
              .arg(model)
              .arg(zq()->HardwareId(), 0, 16);
      return false;
    }
    return true;
  }
  if (!settings.allowSecondLibrary && zq()->LibraryNotReady() && lastError_ != 3)
    lastError_ = kLibraryNotReady;
  return false;
}

QString TelvoDsoDevice::ErrorText() const {
  if (!errorText_.isEmpty()) return errorText_;
  if (lastError_ == 1) return "Telvo DSO not found";
  if (connected_) return LegacyDsoAdapter::ErrorText();
  switch (lastError_) {
    case kUnsupportedModel:
      return unsupportedText_;
    case kLibraryNotReady:
      return QString("ZqVISA client DLL not ready (ZQVI_DLL_NOT_READY 9999 after %1 s)").arg(3);
    case 3:
      return "Telvo DSO software / ZqVISA version mismatch (too old) (ZqDso error code 3)";
    case 2:
      return "Telvo DSO not found: the DSO software is not running, no DSO is connected, or ZqVISA failed "
             "(ZqDso "
             "error code 2)";
    default:
      return LegacyDsoAdapter::ErrorText();
  }
}

void TelvoDsoDevice::clearCycleFlags() {
  pxActive_ = false;
  armedByCycle_ = false;
  runstopSent_ = false;
}

void TelvoDsoDevice::Close() {
  clearCycleFlags();
  LegacyDsoAdapter::Close();
}

bool TelvoDsoDevice::GetSetupReport(DsoSetupReport& report) const {
  report = report_;
  return report_.present != 0;
}

bool TelvoDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
  if (!IsOpen()) return false;
  driver_->ClearWaveformRead();
  errorText_.clear();
  report_ = DsoSetupReport();
  if (setup.kind == 7) {
    clearCycleFlags();
    setUp_ = false;
    state_ = DsoStateArmed;
    return true;
  }
  if (!hasScopeSettings(setup)) {
    clearCycleFlags();
    if (setUp_) {
      PollState();
      return true;
    }
    return armThroughDriver(setup);
  }

  state_ = DsoStateSetUp;
  ScpiPort port;
  PxCycleSettings settings(*this, setup, port);
  settingsFailed_ = false;
  const int result = RunPxCycle(port, settings, kCycleTimeoutMs);
  if (result == 0) {
    lastError_ = 0;
    setUp_ = true;
    if ((setup.recordLength > 0 || setup.sampleRate > 0) && positionInRange(setup.triggerPosition) &&
        (report_.mismatchFlags & 0x80)) {
      // Some instruments take the position only once they are armed.
      const QString command =
          QString("Horizontal:TRIGGER:POSITION %1%").arg(twoDecimals(setup.triggerPosition));
      const QString kept = errorText_;
      if (port.Send(command))
        verifyTriggerPosition(port, setup.triggerPosition, true);
      else
        report_.messages << QString("%1 re-sent after TRIGGER:A:MODE SINGLE: send failed").arg(command);
      errorText_ = kept;
    }
    state_ = DsoStateSetUp;
    return true;
  }
  if (result == 1)
    lastError_ = kRollMode;
  else if (result == 4)
    lastError_ = settingsFailed_ ? kSettingsFailed : lastError_;
  else
    lastError_ = kCycleFailed;
  errorText_ = cycleText_;
  state_ = DsoStateError;
  return false;
}

int TelvoDsoDevice::readStatus(ITelvoScpiPort& port) {
  QByteArray reply;
  port.Query("*STB?", reply);
  bool ok = false;
  const int status = reply.trimmed().toInt(&ok);
  if (!ok || status < 0) {
    cycleText_ =
        QString("Telvo DSO status query *STB? failed (reply \"%1\")").arg(QString::fromLatin1(reply));
    return -1;
  }
  return status;
}

int TelvoDsoDevice::RunPxCycle(ITelvoScpiPort& port, ITelvoCycleSettings& settings, int timeoutMs) {
  pxActive_ = true;
  armedByCycle_ = false;
  runstopSent_ = false;
  cycleText_.clear();
  const int status = readStatus(port);
  if (status < 0) return 2;
  if ((status & 0xF) == 6) {
    cycleText_ =
        "The Telvo DSO is in roll / log mode (*STB? reports ROLL); it does not wait for the EXT trigger, so "
        "the PX "
        "trigger out cannot capture a waveform. Turn off the roll / logger mode on the DSO.";
    return 1;
  }
  if (!WaitForStop(port, status, timeoutMs, true)) return 3;
  QString text;
  if (!settings.Apply(&text)) {
    cycleText_ = text;
    return 4;
  }
  if (port.Send("TRIGGER:A:METHOD EDGE RISING") && port.Send("TRIGGER:A:SOURCE EXT") &&
      port.Send("TRIGGER:A:MODE SINGLE")) {
    armedByCycle_ = true;
    return 0;
  }
  cycleText_ = "Failed to arm the Telvo DSO (TRIGGER:A:MODE SINGLE).";
  return 5;
}

bool TelvoDsoDevice::WaitForStop(ITelvoScpiPort& port, int status, int timeoutMs, bool force) {
  const int64_t start = port.ElapsedMs();
  bool sentHere = false;
  int last = status;
  for (;;) {
    if (status < 0) {
      status = readStatus(port);
      if (status < 0) return false;
    }
    last = status;
    const int low = status & 0xF;
    if (low == 4) return true;
    if (!sentHere) {
      QByteArray mode;
      if (low == 1 || low == 5) port.Query("TRIGGER:A:MODE?", mode);
      const bool freeRunning = low == 1 || low == 5 || low > 6;
      if (freeRunning && mode != "0" && mode != "1") {
        if (!force) return true;
      } else if (!port.Send("RUNSTOP")) {
        cycleText_ = "Failed to send RUNSTOP to the Telvo DSO.";
        return false;
      } else {
        runstopSent_ = true;
        sentHere = true;
      }
    }
    if (port.ElapsedMs() - start >= timeoutMs) {
      cycleText_ = QString("Timed out (%1 ms) waiting for the Telvo DSO to stop (last *STB? = %2)")
                       .arg(timeoutMs)
                       .arg(last);
      return false;
    }
    port.Sleep(10);
    status = -1;
  }
}

bool TelvoDsoDevice::PxCycleSettings::Apply(QString* errorText) {
  device_.state_ = DsoStateSetUp;
  if (!device_.ApplySettings(port_, setup_)) {
    device_.settingsFailed_ = true;
    if (errorText) *errorText = device_.errorText_;
    return false;
  }
  DsoArmSettings arm;
  std::memset(&arm, 0, sizeof(arm));
  arm.analyzerSampleRate = setup_.requestedSampleRate;
  arm.triggerPosition = setup_.triggerPosition;
  arm.armMode = 1;
  if (!device_.driver_->SetTrigForStack(&arm)) {
    device_.lastError_ = device_.driver_->GetLastError();
    if (errorText)
      *errorText =
          QString("Telvo DSO SetTrigForStack() failed (ZqDso error code %1)").arg(device_.lastError_);
    return false;
  }
  return true;
}

int TelvoDsoDevice::PollState() {
  if (!IsOpen()) return DsoStateError;
  if (!pxActive_) return LegacyDsoAdapter::PollState();
  ScpiPort port;
  const int status = readStatus(port);
  if (status < 0) {
    state_ = DsoStateError;
    return state_;
  }
  const int low = status & 0xF;
  if (low == 6) {
    lastError_ = kRollMode;
    errorText_ =
        "The Telvo DSO switched to roll / log mode (*STB? reports ROLL) after TRIGGER:A:MODE SINGLE; it does "
        "not "
        "wait for the EXT trigger. Turn off the roll / logger mode on the DSO.";
    state_ = DsoStateError;
    return state_;
  }
  if (armedByCycle_) {
    if (low == 4) {
      state_ = DsoStateSetUp;
      return state_;
    }
    armedByCycle_ = false;
  }
  if (low == 0)
    state_ = DsoStateArmed;
  else if (low == 2)
    state_ = DsoStateSetUp;
  else if (low == 4 && (status & 0x80))
    state_ = driver_->IsAcquisitionDone() ? DsoStateTriggered : DsoStateBusy;
  else
    state_ = DsoStateBusy;
  return state_;
}

bool TelvoDsoDevice::Stop() {
  if (!pxActive_) return LegacyDsoAdapter::Stop();
  if (!IsOpen()) return false;
  armedByCycle_ = false;
  runstopSent_ = false;
  ScpiPort port;
  const bool stopped = WaitForStop(port, -1, kStopTimeoutMs, false);
  if (!stopped) errorText_ = cycleText_;
  return stopped;
}

bool TelvoDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  if (!driver_->ReadWaveforms()) {
    lastError_ = driver_->GetLastError();
    state_ = DsoStateError;
    return false;
  }
  const int points = driver_->GetRecordLength(true);
  if (points <= 0) {
    state_ = DsoStateError;
    return false;
  }
  waveforms.channelCount = qMin(ChannelCount(), static_cast<int>(DsoWaveformSet::kMaxChannels));
  waveforms.recordBytes = 2LL * points;
  const int64_t interval = static_cast<int64_t>(driver_->GetSamplePeriod() * 1e12);
  waveforms.sampleInterval = interval;
  waveforms.triggerIndex =
      static_cast<int32_t>(static_cast<double>(points) * driver_->GetTriggerPosition() / 100.0);
  ScpiPort port;
  QByteArray reply;
  bool ok = false;
  const qint64 x = port.Query("WFMPRE:XOFS?", reply) ? reply.toLongLong(&ok) : 0;
  if (ok && interval > 0) {
    const qint64 index = std::llround(static_cast<double>(x) / static_cast<double>(interval)) + points / 2;
    if (index >= 0 && index < points) waveforms.triggerIndex = static_cast<int32_t>(index);
  }
  for (int i = 0; i < waveforms.channelCount; ++i) {
    FillChannelScale(waveforms, i);
    waveforms.samples[i] = static_cast<uint8_t*>(driver_->GetChannelData(i));
  }
  state_ = DsoStateTriggered;
  return true;
}

}  // namespace DsoStackV2
