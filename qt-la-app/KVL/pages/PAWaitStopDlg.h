#pragma once

#include <QDialog>
#include <functional>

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
class PAWaitStopDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode { ModeLoad, ModeSwap, ModeSave, ModeSaveAs, ModeConvert, ModeResume };

  explicit PAWaitStopDlg(QWidget* parent);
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
  // The preparing text of a new page: mode 0 LA, 1 PA, 2 PA-to-LA
  // conversion, 3 ziziderov; progress 0 of 10.
  void ShowPreparing(QWidget* mainWindow, int mode);
  // Sets the progress (0..10) and lets the dialog repaint.
  void SetProgress(int value);
  bool Result() const { return result_; }
  Mode JobMode() const { return mode_; }

 public slots:
  int exec() override;
  void ForceStop();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnCancel();
  void PollProgress();

  Mode mode_ = ModeSave;
  std::function<bool()> job_;
  std::function<int()> progress_;
  std::function<void()> cancel_;
  bool result_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancelButton_;
  QTimer* poll_;
};
