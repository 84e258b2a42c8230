#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

class LaLogCvtThread;
class LaSubWindow;
class LoggerFileAccess;
class QLabel;
class QProgressBar;
class QPushButton;

// "Converting Log File": the modal progress window of a logger conversion
// started without choices (the remote-control command). It shows the file,
// a progress bar and Cancel, ends Accepted when the conversion ran to its
// end and Rejected when it was cancelled, and cannot be closed otherwise
// while the worker runs. Errors are left to the caller (ErrorCode).
class LaLogCvtDlg : public QDialog {
  Q_OBJECT
 public:
  // ranges: the sections to convert (null: all); page: the hidden LA page;
  // access: the logger functions (null: the device library's).
  LaLogCvtDlg(const QString& logPath, const QString& outputDirectory, const QList<int>* ranges, int loadIndex,
              LaSubWindow* page, QWidget* parent, LoggerFileAccess* access = nullptr);
  ~LaLogCvtDlg() override;

  QString ResultPath() const { return result_; }
  int ErrorCode() const { return error_; }
  int Total() const { return total_; }
  QProgressBar* ProgressBar() const { return pbProgress_; }
  QPushButton* CancelButton() const { return btnCancel_; }
  bool IsConverting() const { return thread_ != nullptr; }

 public slots:
  void onProcThreadFinished(QString strLoadFileName, int iFileCnt, bool fForceStop, bool fCvtOK);
  void onTimer();
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartConversion();

  QString logPath_;
  QString outputDirectory_;
  const QList<int>* ranges_;
  int loadIndex_;
  int total_ = 0;
  LaSubWindow* page_;
  LoggerFileAccess* access_;
  int dotCounter_ = 3;
  QTimer timer_;
  LaLogCvtThread* thread_ = nullptr;
  QString result_;
  int error_ = 0;
  QLabel* lbFile_ = nullptr;
  QProgressBar* pbProgress_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};
