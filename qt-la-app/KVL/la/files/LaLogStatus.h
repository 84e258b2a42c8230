#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// "LA Logger": the window shown while the LA logger records to disk. It
// only displays what the capture controller hands it from the logger's
// live header (elapsed time, file, size, rate, device memory and disk use)
// and reports its two buttons: Stop (end and keep the data) and Cancel
// (end and remove the file, after a question).
class LaLogStatus : public QDialog {
  Q_OBJECT
 public:
  explicit LaLogStatus(QWidget* parent);
  ~LaLogStatus() override;

  // state: the logger state; record: the live header (at least 78 bytes);
  // fileName: the new log file, or empty to keep the one shown.
  void UpdateStatus(int state, const QByteArray& record, const QString& fileName);
  void SetNotRespondingVisible(bool visible);
  void Reset();
  void ScheduleStop(int milliseconds);
  void PressStop();
  void RequestCancel();
  bool IsCancelRequested() const { return cancelRequested_; }
  void CenterOn(QWidget* widget);

  // The widgets, by their form names, for the tests.
  QLabel* ElapsedTime() const { return m_ElapsedTime; }
  QLabel* FileSize() const { return m_FileSize; }
  QLabel* Throughput() const { return m_Throughput; }
  QLabel* DiskStatus() const { return m_DiskStatus; }
  QProgressBar* RamProgress() const { return m_RamStatusProgress; }
  QPushButton* StopButton() const { return m_btnStop; }
  QPushButton* CancelButton() const { return m_btnCancel; }
  QLabel* NotRespondingLine() const { return warning_; }
  QTextEdit* FileNameBox() const { return m_Filename; }

 signals:
  void sig_StopClicked();
  void sig_CancelClicked();

 public slots:
  void on_m_btnStop_clicked();
  void on_m_btnCancel_clicked();

 protected:
  void reject() override {}  // no close: only Stop, Cancel or the controller end it

 private:
  void ClearValues();

  QString diskPath_;
  bool cancelRequested_ = false;
  QLabel* warning_ = nullptr;
  QTextEdit* m_Filename = nullptr;
  QLabel* m_ElapsedTime = nullptr;
  QLabel* m_FileSize = nullptr;
  QLabel* m_Throughput = nullptr;
  QProgressBar* m_RamStatusProgress = nullptr;
  QProgressBar* m_DiskStatusProgress = nullptr;
  QLabel* m_DiskStatus = nullptr;
  QPushButton* m_btnStop = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QTimer* stopTimer_ = nullptr;
};
