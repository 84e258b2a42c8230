#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

class LaLogCvtThread;
class LaSubWindow;
class LoggerFileAccess;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

// "Load LA Logger file (*.log)": shows a logger recording's information
// and sections, lets the user choose the sections to convert, the one to
// open afterwards and the output folder, runs the conversion on
// LaLogCvtThread with a progress bar and Stop, and reports the outcome.
// While a conversion runs the dialog cannot be closed: the worker uses the
// hidden page and the section list until it has finished.
class LaLogOpenDlg : public QDialog {
  Q_OBJECT
 public:
  // page: the hidden LA page the sections are loaded into (may be set
  // later, before Convert); access: the logger functions (null: the device
  // library's).
  LaLogOpenDlg(const QString& logPath, QWidget* parent, LaSubWindow* page = nullptr,
               LoggerFileAccess* access = nullptr);
  ~LaLogOpenDlg() override;

  QString FilePath() const { return loadedFilePath_; }
  bool IsLogValid() const { return logValid_; }
  int ProductFamily() const { return productFamily_; }
  void SetConvertPage(LaSubWindow* page) { page_ = page; }
  bool IsConverting() const { return thread_ != nullptr; }

  // The widgets, by their form names, for the tests.
  QTableWidget* Table() const { return tbCvtSel_; }
  QComboBox* OutputDir() const { return cbOutputDir_; }
  QPushButton* ConvertButton() const { return bnCvt_; }
  QPushButton* StopButton() const { return bnStop_; }
  QProgressBar* ProgressBar() const { return pbProgress_; }

  // "yyyy-MM-dd hh:mm:ss" of a device time stamp of the given format.
  static QString FormatLogTime(quint64 value, int formatCode);
  // The free-space text of the "Low Disk Space" question ("3.46").
  static QString FreeSpaceText(double gigabytes);

 public slots:
  void on_tbCvtSel_clicked();
  void on_bnSelAll_clicked();
  void on_bnDeSelAll_clicked();
  void on_bnCancel_clicked();
  void on_bnCvt_clicked();
  void on_bnBrowse_clicked();
  void onProcThreadFinished(QString strLoadFileName, int iFileCnt, bool fForceStop, bool fCvtOK);
  void onTimer();

 protected:
 public:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  void LoadRecentOutputDirs();
  void ReadLogInformation();
  void UpdateRangeTable();
  void SetBusy(bool busy);
  void SetAllChecked(bool on);

  LaSubWindow* page_;
  LoggerFileAccess* access_;
  QString logPath_;
  QString baseName_;
  QString suffixFormat_;
  int suffixDigits_ = 1;
  QString loadedFilePath_;
  bool logValid_ = false;
  int productFamily_ = 0;
  int dotCounter_ = 3;
  quint16 formatCode_ = 6150;
  QTimer timer_;
  QList<int> ranges_;
  LaLogCvtThread* thread_ = nullptr;
  int lastError_ = 0;

  QLabel* lbFileName_ = nullptr;
  QLabel* lbStartTime_ = nullptr;
  QLabel* lbEndTime_ = nullptr;
  QLabel* lbRecSize_ = nullptr;
  QGroupBox* gbOutputDir_ = nullptr;
  QComboBox* cbOutputDir_ = nullptr;
  QToolButton* bnBrowse_ = nullptr;
  QTableWidget* tbCvtSel_ = nullptr;
  QButtonGroup* loadChoice_ = nullptr;
  QWidget* wdCtrlWidget_ = nullptr;
  QWidget* wdProcWidget_ = nullptr;
  QPushButton* bnSelAll_ = nullptr;
  QPushButton* bnDeSelAll_ = nullptr;
  QPushButton* bnCvt_ = nullptr;
  QPushButton* bnCancel_ = nullptr;
  QProgressBar* pbProgress_ = nullptr;
  QPushButton* bnStop_ = nullptr;
};
