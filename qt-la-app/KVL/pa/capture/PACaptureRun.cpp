// The run of a PACapture on the capture thread: device set-up, the capture
// loop of the streaming modes and the monitor loop.
#include "pa/capture/PACapture.h"

#include "core/ProgramConfig.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/capture/CaptureTuning.h"
#include "device/capture/DeviceCapabilities.h"
#include "pa/capture/PACaptureUI.h"
#include "pa/capture/QuitOwnThread.h"
#include "pa/capture/cPALogger.h"
#include "pa/capture/cPAMonitor.h"
#include "pa/capture/paFileShare.h"
#include "pa/framework/PAProtocolContext.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSettingsBytes = 40960;
constexpr quint64 kHighRate = 2000000000ULL;

// Byte offsets in the protocol settings record.
constexpr int kProtocolIdAt = 4;
constexpr int kThresholdAAt = 10;
constexpr int kThresholdBAt = 12;
constexpr int kSampleRateAt = 16;
constexpr int kLaModeAt = 28;
constexpr int kChannelMaskAt = 32;
constexpr int kDdr0At = 48;
constexpr int kDdr23At = 49;
constexpr int kOptionsAt = 56;
constexpr int kTuningPresentAt = 57;
constexpr int kTuningAt = 60;
constexpr int kSchmittAt = 357;
constexpr int kSchmittThresholdsAt = 360;

bool AlwaysAllChannels(quint32 id) { return id == 850 || id == 860 || id == 34604558 || id == 51381774; }
bool PassCountProtocol(quint32 id) { return id == 2000 || id == 0x210044C; }

}  // namespace

void PACapture::ConfigureDevice(int slot, const quint8* settings, quint8* program, int programLength) {
  const quint32 id = qFromLittleEndian<quint32>(settings + kProtocolIdAt);
  const quint64 rate = qFromLittleEndian<quint64>(settings + kSampleRateAt);
  const quint8 laMode = settings[kLaModeAt];
  const quint64 mask = qFromLittleEndian<quint64>(settings + kChannelMaskAt);
  const quint8 options = settings[kOptionsAt];
  const bool highRate = (options & 1) != 0 && rate >= kHighRate;
  const bool schmitt = settings[kSchmittAt] != 0;

  DeviceApi::paSetSchmittEnable(slot, schmitt);
  DeviceApi::paSetGlitchFilter(slot, 0, 0, 0);
  DeviceApi::paSetSampleRate(slot, rate);
  sampleRate_.store(rate);
  if (schmitt) {
    for (int j = 0; j < 8; ++j)
      DeviceApi::paSetLAThresholdEx(slot, qFromLittleEndian<qint32>(settings + kSchmittThresholdsAt + 4 * j),
                                    quint32(j));
  } else {
    const qint32 a = qFromLittleEndian<qint16>(settings + kThresholdAAt);
    const qint32 b = qFromLittleEndian<qint16>(settings + kThresholdBAt);
    const qint32 values[4] = {a, b, a, a};
    for (int j = 0; j < 4; ++j)
      DeviceApi::paSetLAThresholdEx(slot, values[j] >= 10000 ? values[j] + 90000 : values[j], quint32(j));
  }
  DeviceApi::paSetPassCnt(slot, 0);
  DeviceApi::paSetTrigDelay(slot, 0);
  DeviceApi::paSendCmd(slot, 6, nullptr, 0);
  QThread::msleep(100);
  DeviceApi::paEnableExtPin(slot, false);
  quint64 channelMask;
  if (AlwaysAllChannels(id))
    channelMask = ~quint64(0);
  else if (highRate)
    channelMask = mask >> 4;
  else
    channelMask = (mask & 0xFFFFFFFFULL) | ((mask >> 36) << 32);
  DeviceApi::paSetChMaskLo(slot, channelMask);
  DeviceApi::paSetChMaskHi(slot, 0);
  DeviceApi::paSetDDRParam(slot, 0, settings[kDdr0At] & 0x0F);
  DeviceApi::paSetDDRParam(slot, 2, settings[kDdr23At] & 0x0F);
  DeviceApi::paSetDDRParam(slot, 3, settings[kDdr23At] >> 4);
  qint32 fan = GetFanControlMode();
  DeviceApi::paSetInfo(slot, 4114, &fan);
  DeviceApi::paSetDDRParam(slot, 3, 0);
  QueryMaxRecordLength(slot);
  int block;
  if (PassCountProtocol(id))
    block = 7;
  else if (id == 34604558 || id == 51381774)
    block = laMode ? 7 : 6;
  else
    block = ComputeBlockSizeExponent(rate, int(id), ChannelCountAtSampleRate(rate, laMode != 0));
  DeviceApi::paSetDDRParam(slot, 2, quint64(block));
  DeviceApi::paEnablePureLAMode(slot, laMode != 0);
  DeviceApi::paEnableLAMode(slot, AlwaysAllChannels(id) ? laMode != 0 : false);
  DeviceApi::paEnableNoPAMode(slot, false);
  DeviceApi::paSetVoltDetect(slot, (options & 0x02) != 0);
  DeviceApi::paSetFreqOut(slot, (options & 0x04) != 0);
  DeviceApi::paSetTrigIn(slot, (options & 0x80) != 0);
  DeviceApi::paSetStateMode(slot, true, true);
  DeviceApi::paSetStateMode(slot, false, true);
  if (PassCountProtocol(id)) {
    DeviceApi::paSetPassCnt(slot, 0xFF0001);
    DeviceApi::paSetDDRParam(slot, 4, 800);
  }
  DeviceApi::paSetBlockSize(slot, kQueueBlockSize);
  DeviceApi::paSetTimeOutValue(slot, 0);
  DeviceApi::paSetPassCnt(slot, 0);
  if (settings[kTuningPresentAt]) {
    quint8 tuning[kCaptureTuningBytes];
    CopyCaptureSettingsAdjusted(tuning, settings + kTuningAt, rate, false, (options & 1) != 0);
    DeviceApi::paTuningParam(slot, 0, quint64(reinterpret_cast<quintptr>(tuning)));
  }
  DeviceApi::paSetWatchDog(slot, 0);
  if (mode_ == Monitor) {
    DeviceApi::paSetDDRParam(slot, 0, 0);
    DeviceApi::paSetPassCnt(slot, 0);
    DeviceApi::laSetTrigState(slot, 1);
    if (monitor_ && monitor_->Untriggered()) {
      DeviceApi::paSetDDRParam(slot, 0, 1);
      DeviceApi::laSetTrigState(slot, 0);
    } else if (monitor_) {
      const quint32 position =
          monitor_->WaitMode() == 0 ? 99 : qMin<quint32>(monitor_->TriggerPosition(), 99);
      DeviceApi::laSetTrigPos(slot, qint32(monitor_->MemoryLimit()), position);
      monitor_->SetProgress(0);
    }
  } else {
    DeviceApi::laSetTrigState(slot, 0);
  }
  DeviceApi::paSendCmd(slot, 1, program, programLength);
}

void PACapture::process() {
  loopsEnded_.store(false);
  if (decodeThread_) {
    decodeThread_->start(QThread::InheritPriority);
    QThread::yieldCurrentThread();
    SetDecodePriority(QThread::LowPriority);
  }
  QCoreApplication::processEvents();
  const int firstSlot = deviceSlots_[0];
  quint32 memoryMiB = 0;
  DeviceApi::paGetInfo(firstSlot, 8, &memoryMiB);
  deviceMemoryMiB_.store(memoryMiB);
  stopRequest_.store(false);
  fullStop_.store(false);

  quint32 request = RequestCapture;
  if (mode_ == Monitor)
    request = monitor_ && monitor_->WaitMode() == 1 ? RequestMonitorWaitTrigger : RequestMonitorWaitStop;
  void* io = &request;
  const int signedLength = context_->BuildTrigger(&io);
  // A module that builds nothing leaves the pointer on the request word.
  char* program = io != &request ? static_cast<char*>(io) : nullptr;
  int programLength = program ? qAbs(signedLength) : 0;
  if (mode_ == Monitor && monitor_) monitor_->SetUntriggered(monitor_->WaitMode() == 1 && signedLength < 0);

  std::unique_ptr<quint8[]> settings(new quint8[kSettingsBytes]());
  context_->GetParam(settings.get(), kSettingsBytes);
  const quint64 rate = qFromLittleEndian<quint64>(settings.get() + kSampleRateAt);
  const bool highRateAllowed = (settings[kOptionsAt] & 1) != 0;
  AdjustTrigProgramForHighRate(reinterpret_cast<quint8*>(program), programLength, rate, highRateAllowed);
  for (int i = 0; i < deviceCount_; ++i)
    ConfigureDevice(deviceSlots_[i], settings.get(), reinterpret_cast<quint8*>(program), programLength);
  delete[] program;

  if (mode_ == LoggerToSsd) {
    SetCapturePriority(QThread::LowestPriority);
    if (logger_) logger_->SetFullAtMark(-1);
    // Nothing is read in this mode: the worker ends with the run.
    WithUi([](PACaptureUI* ui) {
      ui->abortFlag.store(1);
      if (ui->pauseFlag.load()) ui->OnPauseStateFromOtherThread();
    });
    stopRequest_.store(false);
    QCoreApplication::processEvents();
    loopsEnded_.store(true);
    emit ClearRunning();
    emit finished();
    QuitOwnThread();
    runEnded_.store(true);
    return;
  }

  SetCaptureTimeReference();
  for (int i = 0; i < deviceCount_; ++i) {
    const int slot = deviceSlots_[i];
    if (mode_ == Monitor) {
      DeviceApi::laRun(slot);
      QRX_FW_TRIG_INFO info;
      ReadDeviceFwInfo(slot, info.bytes);
    } else {
      const qint32 size = mode_ == LoggerToPc ? (readQueueSize_.load() / 4096) * 4096 : kQueueSize;
      DeviceApi::paInitReadQueue(slot, kQueueBlockSize, size);
    }
  }
  emit sigUpdateSampleRate(sampleRate_.load());
  emit SetRunning();
  pause_.store(false);
  paused_.store(false);

  switch (mode_) {
    case Analyzer:
      RunCaptureLoop(true);
      break;
    case LoggerToPc: {
      OnPauseUIState();
      SetCapturePriority(QThread::LowPriority);
      if (logger_) emit logger_->sig_Run(true);
      const int headerSize = logger_ ? logger_->HeaderSize() : 0;
      if (headerSize > 0) {
        std::vector<char> zeros(size_t(headerSize), '\0');
        std::unique_lock<std::mutex> lock(workFileMutex_);
        if (workFiles_[0]) {
          workFiles_[0]->Write(zeros.data(), headerSize);
          workFiles_[0]->Read(zeros.data(), headerSize);
        }
      }
      SetCaptureTimeReference();
      RunCaptureLoop(true);
      break;
    }
    case Monitor:
      SetCapturePriority(QThread::NormalPriority);
      if (monitor_) {
        monitor_->SetState(cPAMonitor::Preparing);
        emit monitor_->sig_Run(true);
      }
      OnPauseUIState();
      pause_.store(true);
      RunMonitorLoop();
      break;
    default:
      break;
  }
  loopsEnded_.store(true);

  SetCapturePriority(QThread::LowestPriority);
  if (HasDecodeWorker()) {
    if (logger_) logger_->SetFullAtMark(-1);
    bool loggerPaused = false;
    WithUi([&](PACaptureUI* ui) {
      if (mode_ == LoggerToPc && ui->pauseFlag.load()) {
        loggerPaused = true;
        ui->abortFlag.store(1);
        ui->OnPauseStateFromOtherThread();
      }
    });
    if (!loggerPaused) SetDecodePriority(workingPriority_);
    // The logger's worker never decoded; it ends at once after the abort.
    while (HasDecodeWorker()) QThread::msleep(loggerPaused ? 2 : 100);
  }
  if (mode_ == LoggerToPc) FinishLogFile();
  stopRequest_.store(false);
  QCoreApplication::processEvents();
  emit ClearRunning();
  DeleteWorkFiles();
  for (int i = 0; i < deviceCount_; ++i) DeviceApi::paSetWatchDog(deviceSlots_[i], 1);
  emit finished();
  QuitOwnThread();
  runEnded_.store(true);
}

void PACapture::FinishLogFile() {
  if (!logger_) return;
  std::unique_lock<std::mutex> lock(workFileMutex_);
  paFileShare* file = workFiles_[0];
  if (!file) return;
  logger_->SetWrittenBytes(quint64(file->WritePos()));
  logger_->StampEnd();
  const int headerSize = logger_->HeaderSize();
  std::vector<char> header(size_t(headerSize), '\0');
  logger_->FillHeader(header.data());
  // The header goes over the reserved area at the front; the records behind
  // it stay where they are.
  if (file->WriteAt(0, header.data(), headerSize) != headerSize) {
    WriteSystemLog(1, QStringLiteral("PA logger: header of %1 not written").arg(file->Path()).toUtf8(),
                   __LINE__);
    emit sigDataLost(headerSize);
  }
  file->SetReadPos(headerSize);
  const QString finalName = logger_->FinishFileName();
  if (!file->RenameTo(finalName))
    WriteSystemLog(1,
                   QStringLiteral("PA logger: cannot rename %1 to %2").arg(file->Path(), finalName).toUtf8(),
                   __LINE__);
  else
    workFilePath_ = finalName;
}
