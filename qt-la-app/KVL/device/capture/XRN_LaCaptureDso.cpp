// The stacked oscilloscope of the capture controller: connecting it (the
// page's dialog, the remote-control commands), arming it before a capture,
// waiting for it after the analyzer's data is complete and reading its
// waveforms into the segment table the waveform area draws and the page
// file stores.

#include "device/capture/XRN_LaCapture.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstring>

#include "core/logging/cSystemLog.h"
#include "device/capture/DsoStackDialogRun.h"
#include "device/capture/LaCapturePage.h"
#include "dso/link/CurrentStackDso.h"
#include "dso/link/DsoArmSettings.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoCaptureSetup.h"
#include "dso/link/DsoOpenSettings.h"
#include "dso/link/DsoStackSession.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/StackDso.h"

namespace {

// Replies of the instrument's status query are at most this long.
constexpr int kStatusReplySize = 128;

}  // namespace

QString XRN_LaCapture::RemoteDsoModelName() { return QStringLiteral("Telvo TS2000 DSO"); }

StackDso* XRN_LaCapture::LegacyDso() const { return legacyDsoHeld_ ? CurrentStackDso() : nullptr; }

std::vector<DsoChannelWaveform>* XRN_LaCapture::AllocSegmentRecords(int count, bool announce) {
  ReleaseSegmentRecords(announce);
  if (count <= 0) return nullptr;
  segments_.assign(size_t(count), DsoChannelWaveform());
  return &segments_;
}

void XRN_LaCapture::ReleaseSegmentRecords(bool announce) {
  if (announce) emit sig_DsoWfmRelease();
  segments_.clear();
  segments_.shrink_to_fit();
}

void XRN_LaCapture::ClearDsoConnection() {
  dsoStacked_ = false;
  dsoChannelCount_ = 0;
  dsoInfoText_.clear();
  dsoSettings_.connected = false;
}

void XRN_LaCapture::ReleaseDso() {
  dsoSession_->Close();
  ReplaceCurrentStackDso(nullptr, 0);
  legacyDsoHeld_ = false;
  emit sig_DsoWfmRelease();
  ReleaseSegmentRecords(false);
  dsoInfoText_.clear();
  dsoChannelCount_ = 0;
  dsoPairCount_ = 0;
  dsoArmedOnce_ = false;
  dsoStacked_ = false;
  dsoState_ = 0;
  emit sig_UpdateDsoInfo(QString(), 0);
}

bool XRN_LaCapture::TestConnection_VISA2() {
  StackDso* current = CurrentStackDso();
  if (current) {
    if (dsoSettings_.brand == 1 && current->CheckConnection()) return true;
    ReplaceCurrentStackDso(nullptr, 0);
    legacyDsoHeld_ = false;
  }
  StackDso* driver = CreateStackDso(1);
  ReplaceCurrentStackDso(driver, 1);
  if (driver && driver->ConnectAny()) {
    QString serial;
    driver->GetModelName(&serial);
    const int channels = driver->GetChannelCount();
    dsoSettings_.connected = true;
    dsoSettings_.channelCount = channels;
    dsoChannelCount_ = channels;
    emit sig_UpdateDsoInfo(serial, channels);
    return true;
  }
  const int error = driver ? driver->GetLastError() : 1;
  if (page_) {
    if (error == 1) page_->ShowDsoWarning("Stack", "Can't find the DSO!!");
    if (error == 2) page_->ShowDsoWarning("Stack", "Can't find the VISA!!");
  }
  ReplaceCurrentStackDso(nullptr, 0);
  legacyDsoHeld_ = false;
  dsoChannelCount_ = 0;
  emit sig_UpdateDsoInfoVISA(QString(), 0);
  return false;
}

void XRN_LaCapture::on_ConnectDSO() {
  // A route switch in the dialog repeats the connect on the other route;
  // the dialog cannot switch forever, but a page that keeps saying so must
  // not hang the program.
  for (int round = 0; round < 4; ++round) {
    DsoStackDialogRun run;
    run.settings = dsoSettings_;
    if (!page_ || !page_->RunDsoStackDialog(run)) return;
    if (run.routeSwitched) {
      ReleaseDso();
      continue;
    }
    if (UseDsoStackV2())
      ConnectDsoGeneric(run);
    else
      ConnectDsoLegacy(run);
    return;
  }
}

void XRN_LaCapture::ConnectDsoLegacy(const DsoStackDialogRun& run) {
  StackDso* driver = CurrentStackDso();
  if (run.accepted && run.settings.brand == 0) {
    ReplaceCurrentStackDso(nullptr, 0);
    legacyDsoHeld_ = false;
    ClearDsoConnection();
  } else if (run.accepted && driver) {
    dsoSettings_ = run.settings;
    dsoStacked_ = dsoSettings_.connected;
    dsoChannelCount_ = dsoSettings_.channelCount;
    legacyDsoHeld_ = true;
    if (dsoSettings_.brand == 1) dsoValue_ = run.modelNumber;
    dsoChannelCount_ = driver->GetChannelCount();
    emit sig_UpdateDsoInfo(dsoSettings_.modelText, dsoChannelCount_);
    dsoInfoText_ = dsoSettings_.modelText;
    if (dsoChannelCount_ > 0) {
      AllocSegmentRecords(dsoChannelCount_, false);
      dsoStacked_ = true;
    }
  } else if ((run.accepted && !driver) || (!run.accepted && !driver && dsoInfoText_.isEmpty())) {
    legacyDsoHeld_ = false;
    ClearDsoConnection();
    emit sig_UpdateDsoInfo(QString(), 0);
  }
  if (!dsoStacked_ && dsoChannelCount_ == 0) emit sig_UpdateDsoInfo(QString(), 0);
}

bool XRN_LaCapture::ConnectDsoGeneric(const DsoStackDialogRun& run) {
  ReplaceCurrentStackDso(nullptr, 0);
  legacyDsoHeld_ = false;
  if (!run.accepted) return dsoStacked_;
  const DsoStackSettings& want = run.settings;
  if (want.brand == 0) {
    ReleaseDso();
    return false;
  }
  if (dsoSession_->IsOpen() && !run.reconnect && want.brand == dsoSettings_.brand &&
      want.interface == dsoSettings_.interface && want.spareNumber == dsoSettings_.spareNumber &&
      std::memcmp(want.address, dsoSettings_.address, sizeof want.address) == 0)
    return true;
  DsoOpenSettings open;
  open.brand = want.brand;
  open.spareNumber = want.spareNumber;
  open.connection.kind = ResolveConnectionKind(want.brand, want.interface == 1 ? 2 : 1);
  for (int i = 0; i < 4; ++i) open.connection.ipv4[i] = want.address[i];
  if (!dsoSession_->Open(open)) {
    const QString error = dsoSession_->ErrorText();
    if (!error.isEmpty() && page_) page_->ShowDsoWarning("Stack DSO", error);
    ReleaseDso();
    return false;
  }
  const int channels = dsoSession_->ChannelCount();
  if (channels <= 0) {
    ReleaseDso();
    return false;
  }
  dsoSettings_ = want;
  dsoSettings_.channelCount = channels;
  dsoSettings_.connected = true;
  dsoSettings_.modelText = dsoSession_->ModelName();
  dsoInfoText_ = dsoSettings_.modelText;
  dsoChannelCount_ = channels;
  dsoPairCount_ = (channels + 1) / 2;
  AllocSegmentRecords(2 * dsoPairCount_, false);
  dsoStacked_ = true;
  dsoArmedOnce_ = false;
  emit sig_UpdateDsoInfo(dsoInfoText_, channels);
  return true;
}

void XRN_LaCapture::DsoWait(int ms) const {
  const int scaled = int(ms * dsoWaitScale_);
  if (scaled > 0) QThread::msleep(ulong(scaled));
}

template <typename Stop>
void XRN_LaCapture::PollDsoStatus(Stop stop, int pauseMs) {
  StackDso* driver = LegacyDso();
  if (!driver) return;
  QElapsedTimer spent;
  spent.start();
  driver->SendCommand("*STB?");
  char reply[kStatusReplySize + 1];
  for (;;) {
    std::memset(reply, 0, sizeof reply);
    if (!driver->ReadResponse(reply, kStatusReplySize)) return;
    reply[kStatusReplySize] = 0;
    if (stop(std::atoi(reply), driver)) return;
    // An instrument that keeps answering without ever reaching the state
    // asked for must not hold the remote-control command forever.
    if (spent.elapsed() >= dsoStatusPollLimitMs_) {
      WriteSystemLog(1,
                     QStringLiteral("Stacked DSO: status poll gave up after %1 ms (last status %2)")
                         .arg(spent.elapsed())
                         .arg(QString::fromLatin1(reply).trimmed())
                         .toUtf8(),
                     __LINE__);
      return;
    }
    DsoWait(pauseMs);
    driver->SendCommand("*STB?");
  }
}

int XRN_LaCapture::on_ConnectDSO_VISA() {
  if (!CurrentStackDso()) {
    ClearDsoConnection();
    legacyDsoHeld_ = false;
    return 1;
  }
  StackDso* driver = CurrentStackDso();
  dsoSettings_.brand = 1;
  dsoSettings_.interface = 0;
  dsoSettings_.modelText = RemoteDsoModelName();
  dsoSettings_.spareNumber = 65000;
  dsoSettings_.connected = true;
  dsoSettings_.tested = true;
  dsoSettings_.channelCount = driver->GetChannelCount();
  dsoChannelCount_ = dsoSettings_.channelCount;
  dsoStacked_ = dsoSettings_.connected;
  legacyDsoHeld_ = true;
  dsoInfoText_ = RemoteDsoModelName();
  if (dsoChannelCount_ > 0) {
    AllocSegmentRecords(dsoChannelCount_, false);
    dsoStacked_ = true;
  }
  // The instrument needs a moment after the connect before it takes
  // commands; then it is brought out of its run state.
  DsoWait(2000);
  PollDsoStatus(
      [](int value, StackDso* d) {
        if ((value & 15) == 4) d->SendCommand("RUNSTOP");
        return (value & 15) == 0;
      },
      100);
  return 1;
}

int XRN_LaCapture::on_DisConnectDSO_VISA() {
  if (StackDso* driver = CurrentStackDso()) driver->Disconnect();
  ClearDsoConnection();
  emit sig_UpdateDsoInfoVISA(QString(), 0);
  return 1;
}

int XRN_LaCapture::on_ExportDSO_VISA(QStringList iaPara) {
  StackDso* driver = LegacyDso();
  if (!driver || iaPara.size() < 2) return 1;
  const QString format = iaPara.at(0).trimmed();
  const QString base = iaPara.at(1).section('.', 0, 0);
  const QByteArray command =
      QStringLiteral("EXPORT %1 %2.%3").arg(format.toUpper(), base, format).toLocal8Bit();
  driver->SendCommand(command.constData());
  PollDsoStatus([](int value, StackDso*) { return (value & 0x80) != 0; }, 0);
  return 1;
}

void XRN_LaCapture::PrepareDso() {
  if (UseDsoStackV2()) {
    if (!dsoSession_->IsOpen()) return;
    DsoCaptureSetup setup;
    setup.kind = settings_.trigger.triggerType();
    setup.requestedSampleRate = qint64(settings_.selectedRate);
    setup.triggerPosition = 50.0;
    if (dsoSession_->Arm(setup)) {
      // An odd channel count still keeps its last channel: the table holds
      // whole pairs, the last one half used.
      dsoPairCount_ = (dsoChannelCount_ + 1) / 2;
      dsoValue_ = dsoSession_->SampleRate();
    } else {
      // This capture runs without the oscilloscope.
      dsoStacked_ = false;
      emit sig_UpdateDsoInfo(QString(), 0);
    }
    return;
  }
  StackDso* driver = LegacyDso();
  if (!driver) {
    dsoPairCount_ = 0;
    ReleaseSegmentRecords(false);
    return;
  }
  for (DsoChannelWaveform& record : segments_) record.length = 0;
  if (!dsoStacked_) {
    dsoChannelCount_ = 0;
    ReleaseSegmentRecords(false);
    return;
  }
  dsoPairCount_ = dsoChannelCount_ / 2;
  dsoValue_ = driver->GetRecordLength(true);
  driver->ClearWaveformRead();
  if (settings_.trigger.triggerType() == 7) return;
  if (dsoArmedOnce_) {
    dsoState_ = quint16(driver->GetTriggerState());
    return;
  }
  DsoArmSettings arm;
  std::memset(&arm, 0, sizeof arm);
  arm.analyzerSampleRate = qint64(settings_.selectedRate);
  arm.triggerPosition = 50.0;
  if (!driver->SetTrigForStack(&arm)) dsoStacked_ = false;
  dsoArmedOnce_ = true;
}

bool XRN_LaCapture::IsDsoCaptureDone() {
  if (UseDsoStackV2()) {
    const int stage = dsoSession_->PollTrigger(stopRequested_ || stopAfterCompletion_);
    run_.dsoStepDone = stage == DsoStateTriggered;
    return run_.dsoStepDone;
  }
  StackDso* driver = LegacyDso();
  if (!driver) return false;
  run_.dsoStepDone = driver->IsAcquisitionDone();
  if (run_.dsoStepDone) return true;
  if ((stopRequested_ || stopAfterCompletion_) && NowMs() - run_.captureStopTime > 2000) {
    run_.dsoStepDone = true;
    return true;
  }
  return false;
}

void XRN_LaCapture::ReadDsoWaveforms() {
  if (!dsoStacked_) return;
  if (UseDsoStackV2()) {
    if (int(segments_.size()) < dsoChannelCount_) return;
    dsoSession_->ReadWaveform(segments_.data(), dsoChannelCount_);
    return;
  }
  StackDso* driver = LegacyDso();
  if (!driver) return;
  driver->Stop();
  driver->ReadWaveforms();
  const qint64 n = driver->GetRecordLength(true);
  const double t = driver->GetTriggerPosition();
  const double p = driver->GetSamplePeriod();
  const qint64 period = qint64(p * 1e12);
  const int channels = qMin(dsoChannelCount_, int(segments_.size()));
  for (int j = 0; j < channels; ++j) {
    DsoChannelWaveform& record = segments_[size_t(j)];
    const int code = driver->GetVoltsPerDiv(j);
    const bool inverted = code < 0;
    const int magnitude = code & 0x7FFFFFFF;
    record.probeFactor = inverted ? (magnitude ? 1000 / magnitude : 0) : code;
    record.currentProbe = inverted ? 1 : 0;
    const bool on = driver->GetChannelMask(j) != 0;
    record.flags = qint16(((driver->GetCoupling(j) & 0x3FFF) << 2) | (on ? 1 : 2));
    record.gain = driver->GetChannelGain(j) / 1000.0;
    record.countOffset = driver->GetChannelOffset(j);
    record.levelOffset = driver->GetChannelVerticalOffset(j) / 1000.0;
    record.spareValue = 0;
    record.brand = dsoSettings_.brand;
    if (dsoSettings_.brand == 1) {
      record.length = 2 * n;
      record.triggerIndex = qint32(std::trunc(double(n) * t / 100.0));
    } else {
      record.length = n;
      record.triggerIndex = period > 0 ? qint32(std::trunc(t * 1e12 / double(period) + double(n / 2))) : 0;
    }
    record.sampleInterval = period;
    const qint64 bytes = record.length * record.BytesPerSample();
    const char* data = static_cast<const char*>(driver->GetChannelData(j));
    // The driver's buffer is reused by its next read: keep a copy.
    record.samples =
        data && bytes > 0 ? QByteArray(data, int(qMin<qint64>(bytes, kMaxSegmentSamples))) : QByteArray();
    if (!data) record.length = 0;
  }
}

void XRN_LaCapture::CheckDsoReady() {
  dsoTimer_.stop();
  if (UseDsoStackV2() && dsoSession_->IsOpen() && dsoStacked_) {
    const int stage = dsoSession_->PollTrigger(stopRequested_ || stopAfterCompletion_);
    if (stage == DsoStateArmed || stage == DsoStateTriggered) {
      StartCaptureByStorageMode();
      if (stopAfterCompletion_) dsoSession_->Stop();
      return;
    }
    if (stopAfterCompletion_ || settings_.trigger.triggerType() == 7) {
      StartCaptureByStorageMode();
      return;
    }
    PrepareDso();
    emit UpdateCaptureProgress(0, 10);
    dsoTimer_.start(100);
    return;
  }
  if (StackDso* driver = LegacyDso()) {
    dsoState_ = quint16(driver->GetTriggerState());
    if (stopAfterCompletion_) driver->Stop();
    if (dsoState_ & 4) {
      StartCaptureByStorageMode();
      if (stopAfterCompletion_) driver->Stop();
      return;
    }
    if (!stopAfterCompletion_ && settings_.trigger.triggerType() != 7) {
      dsoArmedOnce_ = false;
      PrepareDso();
      emit UpdateCaptureProgress(0, 10);
      dsoTimer_.start(100);
      return;
    }
  }
  StartCaptureByStorageMode();
}
