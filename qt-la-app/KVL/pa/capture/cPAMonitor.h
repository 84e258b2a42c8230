#pragma once

#include <QDateTime>
#include <QDialog>
#include <QMutex>
#include <QString>
#include <QTimer>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a "Protocol Monitor" run: protocol, elapsed time, device
// memory use, the run's state and the device's write activity, with Stop.
// It also carries what the capture thread reads of the run's settings
// (memory limit, trigger position, wait mode, the action once triggered)
// and counts down the "wait N seconds then stop" choice. The capture
// thread writes the state, progress, activity and byte count while the
// window's timer shows them.
class cPAMonitor : public QDialog {
  Q_OBJECT
 public:
  enum State { Preparing = 0, Waiting, Capturing, PostTrigger, PreTrigger, DeviceMemoryFull };

  explicit cPAMonitor(QWidget* parent = nullptr);
  ~cPAMonitor() override;

  void SetProtocolId(qint32 id) { protocolId_ = id; }
  void SetProtocolName(const QString& name);
  void SetMemoryLimit(quint32 mib, quint32 triggerPosition);
  void SetRepetition(quint32 waitMode, bool repeat, qint32 count);
  void SetTriggerAction(qint32 action) { action_.store(action); }
  void SetWaitSeconds(qint32 seconds);
  void SetWaitMode(quint32 mode) { waitMode_.store(mode); }
  void SetDeviceMemoryBytes(qint64 bytes) { deviceMemoryBytes_.store(bytes); }

  // Written by the capture thread.
  void SetState(qint32 state);
  void SetActivity(qint32 value) { activity_.store(value); }
  void SetProgress(qint32 percent) { progress_.store(percent); }
  void SetBytesTransferred(qint64 bytes) { bytesTransferred_.store(bytes); }
  void SetUntriggered(bool on) { untriggered_.store(on); }

  quint32 MemoryLimit() const { return memoryLimit_.load(); }
  quint32 TriggerPosition() const { return triggerPosition_.load(); }
  quint32 WaitMode() const { return waitMode_.load(); }
  bool Untriggered() const { return untriggered_.load(); }
  qint64 DeviceMemoryBytes() const { return deviceMemoryBytes_.load(); }
  qint32 State() const { return state_.load(); }
  qint32 Progress() const { return progress_.load(); }
  qint64 BytesTransferred() const { return bytesTransferred_.load(); }
  qint32 WaitSeconds() const { return waitSeconds_.load(); }
  qint32 Countdown() const { return countdown_.load(); }
  qint32 TriggerAction() const { return action_.load(); }
  static QString StateText(qint32 state);

 signals:
  void sig_Run(bool run);
  void sig_MonitorStop();

 public slots:
  void UpdateUI();
  void On_Run(bool run);
  void on_m_btnStop_clicked();

 private:
  void BuildForm();
  void StopWindow();

  QDateTime startTime_;
  QTimer updateTimer_;
  qint32 protocolId_ = 0;
  QString protocolName_;
  QString shortName_;
  std::atomic<quint32> memoryLimit_{0};
  std::atomic<quint32> triggerPosition_{0};
  std::atomic<quint32> waitMode_{0};
  std::atomic<qint64> bytesTransferred_{0};
  std::atomic<qint32> state_{0};
  std::atomic<qint32> progress_{0};
  std::atomic<bool> untriggered_{false};
  std::atomic<qint64> deviceMemoryBytes_{0};
  std::atomic<qint32> activity_{0};
  qint32 previousActivity_ = 0;
  qint32 repeatWaitMode_ = 0;
  qint32 repeatCount_ = 0;
  bool repeat_ = false;
  std::atomic<qint32> action_{0};
  std::atomic<qint32> waitSeconds_{1};
  std::atomic<qint32> countdown_{-1};

  QLabel* m_ProtocolName = nullptr;
  QLabel* m_ElapsedTime = nullptr;
  QLabel* m_Repeat_Times_Txt = nullptr;
  QLabel* m_Repeat_Times = nullptr;
  QProgressBar* m_DeviceMemProgress = nullptr;
  QLabel* m_Status = nullptr;
  QProgressBar* m_BusyProgress = nullptr;
  QPushButton* m_btnStop = nullptr;
};
