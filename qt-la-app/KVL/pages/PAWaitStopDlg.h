#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

class PAWaitCapture;
struct PAWaitShared;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The wait dialog of file jobs: it runs a job on a worker thread of its own
// while the GUI thread stays in its modal loop, shows the job's progress and
// offers a cancel button. The job ends by making its owner emit a signal
// connected to ForceStop; the dialog also closes when the job's thread ends
// without that signal, so a failing job never leaves the dialog up. exec()
// returns after the worker thread has finished.
//
// Made for a protocol-analyzer page that stops its capture, the dialog
// shows the capture's wind-down and, when decoding follows, the decoding's
// progress, and ends when both are over; Cancel (or Escape) ends the wait.
//
// Every wait for the worker is bounded: a worker that has not ended in
// time is reported and left running, never destroyed under its feet.
class PAWaitStopDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode { ModeLoad, ModeSwap, ModeSave, ModeSaveAs, ModeConvert, ModeResume };

  explicit PAWaitStopDlg(QWidget* parent);
  // For a page that stops its capture; waitForDevice: the device still
  // hands over data it holds.
  PAWaitStopDlg(PAWaitCapture* page, QWidget* parent, bool waitForDevice);
  ~PAWaitStopDlg() override;

  // job runs on the worker thread; its bool result is kept for Result()
  // (the resume mode's reconnection result).
  void SetJob(Mode mode, std::function<bool()> job);
  // Progress of the job, 0 to 10000, read on the GUI thread.
  void SetProgressSource(std::function<int()> progress);
  // Called on the GUI thread when the user cancels (load mode).
  void SetCancelHandler(std::function<void()> cancel);
  // Window title "Processing" followed directly by suffix.
  void SetTitleSuffix(const QString& suffix);
  void SetTitle(const QString& title);
  // The preparing text of a new page: mode 0 LA, 1 PA, 2 PA-to-LA
  // conversion, 3 ziziderov; progress 0 of 10.
  void ShowPreparing(QWidget* mainWindow, int mode);
  // Sets the progress (0..10) and lets the dialog repaint.
  void SetProgress(int value);
  bool Result() const { return result_; }
  Mode JobMode() const { return mode_; }
  bool Cancelled() const;
  // False after exec when the worker did not end within the limit.
  bool WorkerEnded() const { return workerEnded_; }
  void SetWorkerWaitLimit(int ms) { workerWaitLimitMs_ = ms; }

 public slots:
  int exec() override;
  void ForceStop();
  // Decoding progress of the page's waveform area; flag 6: decoding ended.
  void DecodeProcess(double dbProgress, int iCaptureFlag);
  void PADataProcess(int iProgress);
  void PADataProcessMsg(const QString& StrMsg);
  void OnEnableCancel(bool fEnCancel);
  // The main window's file job started or changed its file.
  void OnMainWndStartFileProc(bool fLoad, const QString& strFileName);
  void OnFileNameChange(bool fLoad, const QString& strFileName);
  void OnSetMsg2(const QString& strMsg);
  void OnProgressUpdateTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildForm();
  void OnCancel();
  int ExecPage();
  int RunWorker(QThread* worker);
  void ConnectFileSignals(bool connectThem);

  Mode mode_ = ModeSave;
  std::function<bool()> job_;
  std::function<int()> progress_;
  std::function<void()> cancel_;
  bool result_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  PAWaitCapture* page_ = nullptr;
  bool waitForDevice_ = false;
  std::shared_ptr<PAWaitShared> shared_;
  std::shared_ptr<std::atomic<bool>> jobResult_;
  bool workerEnded_ = true;
  int workerWaitLimitMs_ = 30000;
  QLabel* label_;
  QLabel* label2_;
  QProgressBar* bar_;
  QPushButton* cancelButton_;
  QTimer* poll_;
};
