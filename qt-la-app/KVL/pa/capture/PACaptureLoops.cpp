// The capture loop of the streaming modes and the monitor loop of a
// PACapture, on the capture thread.
#include "pa/capture/PACapture.h"

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "pa/capture/PACaptureUI.h"
#include "pa/capture/cPALogger.h"
#include "pa/capture/cPAMonitor.h"
#include "pa/capture/paFileShare.h"

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

QRX_FW_TRIG_INFO ReadTrigInfoOf(int slot) {
  QRX_FW_TRIG_INFO info;
  std::memset(info.bytes, 0, sizeof info.bytes);
  DeviceApi::paGetInfo(slot, 12, info.bytes);
  return info;
}

bool DeviceCaughtUp(const QRX_FW_TRIG_INFO& snapshot, const QRX_FW_TRIG_INFO& now) {
  if (!now.FirstMarkerValid()) return true;  // no marker: an empty buffer
  const quint16 w = snapshot.WriteBlock();
  const quint16 r0 = snapshot.ReadBlock();
  const quint16 r = now.ReadBlock();
  // A ring whose read index lay past the write index must wrap first.
  if (r0 > w) return r >= w && r < r0;
  return r >= w;
}

}  // namespace

void PACapture::RunCaptureLoop(bool fReadData) {
  const int devices = deviceCount_;
  QRX_FW_TRIG_INFO snapshots[kMaxDevices];
  bool deviceDone[kMaxDevices] = {};
  bool snapshotTaken = false;
  bool forceIssued = false;
  qint64 lastData = -1;

  while (fReadData) {
    if (mode_ == Analyzer) {
      bool aborted = false;
      WithUi([&](PACaptureUI* ui) { aborted = ui->abortFlag.load() != 0; });
      if (aborted) break;
    }
    if (pause_.load()) {
      std::unique_lock<std::mutex> lock(pauseMutex_);
      while (pause_.load()) {
        paused_.store(true);
        pauseWake_.wait_for(lock, std::chrono::milliseconds(50));
      }
      paused_.store(false);
    }
    bool anyData = false;
    bool leave = false;
    for (int i = 0; i < devices && !leave; ++i) {
      // A device stopped at its snapshot is not read again.
      if (deviceDone[i]) continue;
      const int slot = deviceSlots_[i];
      quint32* pointer = nullptr;
      qint32 length = 0;
      DeviceApi::paReadQueueData(slot, &pointer, &length);
      if (length != 0 && pointer) {
        anyData = true;
        lastData = NowMs();
        if (drainStop_.load()) {
          // Keeps the page's device-buffer figure moving while it drains.
          WithUi([](PACaptureUI* ui) {
            if (ui->deviceBufferFull.load()) ui->PollDeviceBuffer();
          });
        }
        bool hasUi = false;
        bool uiPaused = false;
        WithUi([&](PACaptureUI* ui) {
          hasUi = true;
          uiPaused = ui->pauseFlag.load();
        });
        if (hasUi) {
          if (!uiPaused && captureThreadPriority_.load() != int(workingPriority_)) {
            SetCapturePriority(workingPriority_);
            SetDecodePriority(QThread::NormalPriority);
          }
          if (mode_ == LoggerToPc) {
            WriteBlock(0, reinterpret_cast<const char*>(pointer), length);
            qint64 position = 0;
            {
              std::unique_lock<std::mutex> lock(workFileMutex_);
              position = workFiles_[0] ? workFiles_[0]->WritePos() : 0;
            }
            if (logger_) {
              logger_->SetWrittenBytes(quint64(position));
              if (logger_->SplitDue()) {
                FinishLogFile();
                DeleteWorkFiles();
                CreateWorkFiles();
                // The next file reserves its own header.
                const int headerSize = logger_->HeaderSize();
                std::unique_ptr<char[]> zeros(new char[size_t(headerSize)]());
                std::unique_lock<std::mutex> lock(workFileMutex_);
                if (workFiles_[0]) {
                  workFiles_[0]->Write(zeros.get(), headerSize);
                  workFiles_[0]->Read(zeros.get(), headerSize);
                }
              }
            }
          } else {
            WriteBlock(i, reinterpret_cast<const char*>(pointer), length);
          }
        }
        if (stopRequest_.load() && !forceIssued) {
          // One forced trigger; every device drains to its own snapshot.
          for (int d = 0; d < devices; ++d) snapshots[d] = ReadTrigInfoOf(deviceSlots_[d]);
          snapshotTaken = true;
          SetCaptureTimeReference();
          DeviceApi::laSetTrigState(slot, 1);
          DeviceApi::paRun(slot);
          emit sig_SetCaptureForceStop(snapshots[i]);
          forceIssued = true;
          QCoreApplication::processEvents();
        }
        if (snapshotTaken && !deviceDone[i] && DeviceCaughtUp(snapshots[i], ReadTrigInfoOf(slot))) {
          DeviceApi::paStop(slot);
          deviceDone[i] = true;
        }
        continue;
      }
      // No data from this device.
      if (snapshotTaken && !deviceDone[i] && DeviceCaughtUp(snapshots[i], ReadTrigInfoOf(slot))) {
        DeviceApi::paStop(slot);
        deviceDone[i] = true;
      }
      if (fullStop_.load()) {
        const QRX_FW_TRIG_INFO info = ReadTrigInfoOf(slot);
        const quint32 both = QRX_FW_TRIG_INFO::kStatusMemoryFull | QRX_FW_TRIG_INFO::kStatusSecond;
        const qint64 now = NowMs();
        const bool silent = lastData != -1 && now - lastData > kFullStopSilenceMs;
        if ((info.StatusFlags() & both) == both && (info.WriteBlock() == info.ReadBlock() || silent)) {
          leave = true;
          break;
        }
        // A device that never delivered anything since the request.
        const qint64 askedAt = fullStopAt_.load();
        if (lastData == -1 && askedAt != -1 && now - askedAt > kFullStopSilenceMs) {
          leave = true;
          break;
        }
      }
      if (stopRequest_.load() && demo_) {
        leave = true;
        break;
      }
      bool hasUi = false;
      bool uiPaused = false;
      bool empty = false;
      WithUi([&](PACaptureUI* ui) {
        hasUi = true;
        uiPaused = ui->pauseFlag.load();
        if (drainStop_.load()) empty = ui->PollDeviceBuffer();
      });
      // An empty ring ends a drain stop: a device that delivered its last
      // block before the first poll has nothing more to drain.
      if (drainStop_.load() && (!hasUi || empty)) {
        leave = true;
        break;
      }
      if (!hasUi) {
        leave = true;
        break;
      }
      if (!uiPaused && !fullStop_.load() && captureThreadPriority_.load() != int(QThread::LowPriority)) {
        SetCapturePriority(QThread::LowPriority);
        SetDecodePriority(workingPriority_);
      }
    }
    if (leave) break;
    if (snapshotTaken) {
      bool all = true;
      for (int d = 0; d < devices; ++d) all = all && deviceDone[d];
      if (all) fReadData = false;
    }
    // An idle queue is polled again shortly, not in a tight loop.
    if (!anyData && fReadData) QThread::msleep(1);
  }

  SetCaptureTimeReference();
  WithUi([](PACaptureUI* ui) {
    ui->captureFinished.store(true);
    ui->idleSleep.store(0);
  });
  for (int i = 0; i < devices; ++i) {
    DeviceApi::paStop(deviceSlots_[i]);
    DeviceApi::paCloseReadQueue(deviceSlots_[i]);
  }
}

void PACapture::RunMonitorLoop() {
  const int slot = deviceSlots_[0];
  paused_.store(true);
  monitorPhase_.store(PhaseWaiting);
  monitorProgress_.store(0);
  const quint32 limitMiB = monitor_ ? monitor_->MemoryLimit() : 0;
  auto aborted = [this] {
    bool a = false;
    WithUi([&](PACaptureUI* ui) { a = ui->abortFlag.load() != 0; });
    return a;
  };
  QRX_FW_TRIG_INFO info;
  std::memset(info.bytes, 0, sizeof info.bytes);
  while (pause_.load() && !aborted()) {
    ReadDeviceFwInfo(slot, info.bytes);
    if (monitor_) monitor_->SetActivity(info.WriteBlock());
    int progress = 0;
    if (!monitor_ || monitor_->WaitMode() == 0) {
      if (monitor_) monitor_->SetState(info.WriteBlock() == 0 ? cPAMonitor::Waiting : cPAMonitor::Capturing);
      progress = info.MemoryFull() ? 100 : MonitorPercent(info.StoredUnits());
      // Ends only when the page ends the wait or the worker is aborted.
      std::unique_lock<std::mutex> lock(pauseMutex_);
      if (pause_.load()) pauseWake_.wait_for(lock, std::chrono::milliseconds(100));
    } else {
      bool done = false;
      if (monitor_->Untriggered()) {
        const quint64 limitBytes = quint64(limitMiB) << 20;
        const qint64 blocks = limitBytes ? qint64(quint64(monitor_->DeviceMemoryBytes()) / limitBytes) : 0;
        progress = int(blocks * ((int(info.WriteBlock()) - int(info.ReadBlock())) * 100 / 65536));
        done = progress >= 99;
        QThread::msleep(10);
      } else {
        std::unique_lock<std::mutex> lock(pauseMutex_);
        if (pause_.load()) pauseWake_.wait_for(lock, std::chrono::milliseconds(500));
        progress = MonitorPercent(info.StoredUnits());
      }
      if (info.MemoryFull() || done) {
        monitor_->SetState(cPAMonitor::DeviceMemoryFull);
        emit monitor_->sig_Run(false);
        pause_.store(false);
        break;
      }
      if (monitor_->Untriggered())
        monitor_->SetState(cPAMonitor::Capturing);
      else
        monitor_->SetState(info.TriggerSeen() ? cPAMonitor::PostTrigger : cPAMonitor::PreTrigger);
    }
    if (monitor_) monitor_->SetProgress(progress);
  }
  if (aborted()) {
    paused_.store(false);
    RunMonitorLoopEndProc();
    return;
  }

  SetCapturePriority(workingPriority_);
  const quint64 limitL = quint64(info.StoredUnits()) * 64;
  monitorPhase_.store(PhaseProcessing);
  DeviceApi::laSetTrigState(slot, 1);
  DeviceApi::laRun(slot);
  SetCaptureTimeReference();
  for (;;) {
    ReadDeviceFwInfo(slot, info.bytes);
    monitorProgress_.store(quint32(MonitorPercent(info.StoredUnits())));
    if (info.MemoryFull()) break;
    if (aborted()) {
      paused_.store(false);
      RunMonitorLoopEndProc();
      return;
    }
    QThread::msleep(10);
  }
  QThread::msleep(100);

  std::unique_ptr<char[]> buffer(new char[kReplayBlock]);
  const quint64 limitS = quint64(limitMiB) * 1048576;
  monitorPhase_.store(PhaseTransferring);
  paused_.store(false);
  quint64 total = 0;
  bool first = true;
  qint32 n = 0;
  do {
    n = DeviceApi::laRead(slot, reinterpret_cast<quint32*>(buffer.get()), kReplayBlock);
    if (n > 0) {
      // The device's stream begins with a copy of its trigger information.
      const int skip = first ? MonitorStreamSkipBytes(reinterpret_cast<const uchar*>(buffer.get()), n) : 0;
      first = false;
      if (n > skip) {
        std::unique_lock<std::mutex> lock(workFileMutex_);
        if (workFiles_[0]) {
          const qint32 wanted = n - skip;
          const qint32 written = workFiles_[0]->Write(buffer.get() + skip, wanted);
          if (written != wanted) {
            lock.unlock();
            ReportDataLost(0, wanted - written);
          }
        }
        total += quint64(n - skip);
      }
      if (monitor_) monitor_->SetBytesTransferred(qint64(total));
    }
    if ((limitS && total >= limitS) || (limitL && total >= limitL)) break;
    if (limitMiB) monitorProgress_.store(quint32((total >> 20) * 100 / limitMiB));
  } while (n > 0 && !aborted());
  RunMonitorLoopEndProc();
}

void PACapture::RunMonitorLoopEndProc() {
  const int slot = deviceSlots_[0];
  monitorPhase_.store(PhaseFinishing);
  DeviceApi::laStop(slot);
  QThread::msleep(1000);
  monitorPhase_.store(PhaseDone);
  SetCapturePriority(QThread::LowPriority);
  SetDecodePriority(workingPriority_);
  WithUi([](PACaptureUI* ui) {
    if (ui->pauseFlag.load()) ui->OnPauseStateFromOtherThread();
    ui->captureFinished.store(true);
    ui->idleSleep.store(0);
  });
}
