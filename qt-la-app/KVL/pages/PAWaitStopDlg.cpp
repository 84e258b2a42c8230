#include "pages/PAWaitStopDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

PAWaitStopDlg::PAWaitStopDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  setFont(QFont("Arial", 9));
  setWindowTitle(tr("Processing"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  label_ = new QLabel(tr("Please wait..."), this);
  label_->setObjectName("lbWaitText");
  label_->setMinimumWidth(320);
  layout->addWidget(label_);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("pbProgress");
  bar_->setRange(0, 10);
  bar_->setValue(0);
  layout->addWidget(bar_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancelButton_ = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  cancelButton_->setObjectName("btnCancel");
  cancelButton_->hide();
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons);
  connect(cancelButton_, &QPushButton::clicked, this, &PAWaitStopDlg::OnCancel);
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, &PAWaitStopDlg::PollProgress);
}

PAWaitStopDlg::~PAWaitStopDlg() = default;

void PAWaitStopDlg::SetJob(Mode mode, std::function<bool()> job) {
  mode_ = mode;
  job_ = std::move(job);
  switch (mode) {
    case ModeLoad:
      label_->setText(tr("Loading file..."));
      break;
    case ModeSwap:
      label_->setText(tr("Switching pages..."));
      break;
    case ModeSave:
    case ModeSaveAs:
      label_->setText(tr("Saving file..."));
      break;
    case ModeConvert:
      label_->setText(tr("Converting Protocol Analyzer to Logic Analyzer..."));
      break;
    case ModeResume:
      label_->setText(tr("System Resumed from suspend, reconnecting USB device") + "...");
      bar_->hide();
      break;
  }
  cancelButton_->setVisible(mode == ModeLoad && cancel_ != nullptr);
}

void PAWaitStopDlg::SetProgressSource(std::function<int()> progress) { progress_ = std::move(progress); }

void PAWaitStopDlg::SetCancelHandler(std::function<void()> cancel) {
  cancel_ = std::move(cancel);
  cancelButton_->setVisible(mode_ == ModeLoad && cancel_ != nullptr);
}

void PAWaitStopDlg::SetTitleSuffix(const QString& suffix) { setWindowTitle(tr("Processing") + suffix); }

void PAWaitStopDlg::ShowPreparing(QWidget*, int mode) {
  static const char* const kTexts[] = {
      QT_TR_NOOP("Preparing the Logic Analyzer..."),
      QT_TR_NOOP("Preparing the Protocol Analyzer..."),
      QT_TR_NOOP("Converting Protocol Analyzer to Logic Analyzer..."),
      QT_TR_NOOP("Preparing the Protocol Ziziderov..."),
  };
  label_->setText(tr(kTexts[qBound(0, mode, 3)]));
  bar_->show();
  bar_->setValue(0);
  cancelButton_->hide();
}

void PAWaitStopDlg::SetProgress(int value) {
  bar_->setValue(qBound(0, value, 10));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int PAWaitStopDlg::exec() {
  if (!job_) return QDialog::Rejected;
  result_ = false;
  stopRequested_ = false;
  running_ = true;
  bar_->setValue(0);
  std::function<bool()> job = job_;
  QThread* worker = QThread::create([this, job] { result_ = job(); });
  // The job's own stop signal normally closes the dialog first; the end of
  // the thread closes it in any case.
  connect(worker, &QThread::finished, this, &PAWaitStopDlg::ForceStop, Qt::QueuedConnection);
  poll_->start(100);
  worker->start();
  const int code = QDialog::exec();
  poll_->stop();
  worker->wait();
  delete worker;
  running_ = false;
  return code;
}

void PAWaitStopDlg::ForceStop() {
  stopRequested_ = true;
  if (isVisible()) done(QDialog::Accepted);
}

void PAWaitStopDlg::PollProgress() {
  if (stopRequested_ && isVisible()) {
    done(QDialog::Accepted);
    return;
  }
  if (progress_) bar_->setValue(qBound(0, progress_() / 1000, 10));
}

void PAWaitStopDlg::OnCancel() {
  cancelButton_->setEnabled(false);
  label_->setText(tr("Cancelling..."));
  if (cancel_) cancel_();
}

void PAWaitStopDlg::closeEvent(QCloseEvent* event) {
  // The job decides when the dialog ends; closing it early would leave the
  // worker writing into a page nobody waits for.
  if (running_ && !stopRequested_) {
    event->ignore();
    if (mode_ == ModeLoad) OnCancel();
    return;
  }
  QDialog::closeEvent(event);
}

void PAWaitStopDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (mode_ == ModeLoad && cancel_) OnCancel();
    return;
  }
  QDialog::keyPressEvent(event);
}
