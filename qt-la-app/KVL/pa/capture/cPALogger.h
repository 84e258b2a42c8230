#pragma once

#include "pa/capture/PALoggerHeader.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <atomic>
#include <mutex>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The window of a "Protocol logger - Stream to PC Storage" run (protocol,
// file, elapsed time, size, rate, disk use, Stop) and the owner of the
// logger file's header and of its naming and splitting rules. The page
// fills it before a run; the capture thread reports the file's growth and
// finishes each file through it while the window's timer shows the figures.
class cPALogger : public QDialog {
  Q_OBJECT
 public:
  explicit cPALogger(QWidget* parent = nullptr);
  ~cPALogger() override;

  void SetProtocolName(const QString& name);
  void SetProtocolId(quint32 id);
  void SetSplitSize(qint32 mib) { splitSize_.store(mib); }
  void SetUserBlock(const QByteArray& block);
  void SetDeviceFull(bool full) { deviceFull_.store(full); }
  bool DeviceFull() const { return deviceFull_.load(); }
  qint64 FullAtMark() const { return fullAt_.load(); }
  void SetFullAtMark(qint64 mark) { fullAt_.store(mark); }

  // Called by the capture thread.
  void SetWrittenBytes(quint64 n);
  quint64 WrittenBytes() const { return written_.load(); }
  bool SplitDue() const;
  int HeaderSize() const;
  void FillHeader(char* dst);
  void StampEnd();
  void ResetSession(bool newFile);
  QString FinishFileName();
  QString MakeLogFileName(bool final);
  bool LoadHeader(const void* record);
  PALoggerHeader Header() const;
  quint32 SplitNumber() const;
  QString BaseName() const;
  QString ProtocolShortName() const;

 signals:
  void sig_Run(bool run);
  void sig_LoggerStop(bool deviceFull);

 public slots:
  void UpdateUI();
  void On_Run(bool run);
  void on_m_btnStop_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();
  void StopWindow();

  QDateTime startTime_;
  QTimer updateTimer_;
  std::atomic<quint64> written_{0};
  QString baseName_;
  PALoggerHeader header_;
  quint32 protocolId_ = 0;
  QString protocolName_;
  QString shortName_;
  std::atomic<qint32> splitSize_{0};
  QByteArray userBlock_;
  std::atomic<bool> deviceFull_{false};
  std::atomic<qint64> fullAt_{-1};
  // Guards the header, the names, the user block and the start time: the
  // capture thread finishes files while the window's timer reads them.
  mutable std::mutex mutex_;

  QLabel* labelProtocol_ = nullptr;
  QLabel* m_ProtocolName = nullptr;
  QLabel* labelFile_ = nullptr;
  QTextEdit* m_Filename = nullptr;
  QLabel* labelElapsed_ = nullptr;
  QLabel* m_ElapsedTime = nullptr;
  QLabel* labelSize_ = nullptr;
  QLabel* m_FileSize = nullptr;
  QLabel* labelRate_ = nullptr;
  QLabel* m_Throughput = nullptr;
  QLabel* labelDisk_ = nullptr;
  QProgressBar* m_DiskStatusProgress = nullptr;
  QLabel* m_DiskStatus = nullptr;
  QPushButton* m_btnStop = nullptr;
};
