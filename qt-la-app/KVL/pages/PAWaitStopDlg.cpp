#include "pages/PAWaitStopDlg.h"

#include "core/PathUtil.h"
#include "pages/PAWaitCapture.h"
#include "pages/PAWaitStopThread.h"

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
#include <QtDebug>

namespace {

// The main window's file-job signals; connected by signature, so the page
// shell needs no knowledge of the window.
struct FileSignal {
  const char* signal;
  const char* slot;
};
const FileSignal kFileSignals[] = {
    {SIGNAL(sig_OnFileProcStart(bool, QString)), SLOT(OnMainWndStartFileProc(bool, QString))},
    {SIGNAL(sig_OnFileNameChange(bool, QString)), SLOT(OnFileNameChange(bool, QString))},
    {SIGNAL(sig_OnSetMsg2(QString)), SLOT(OnSetMsg2(QString))},
};

bool HasSignal(const QObject* object, const char* signal) {
  return object && object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) >= 0;
}

}  // namespace

PAWaitStopDlg::PAWaitStopDlg(QWidget* parent) : QDialog(parent) {
  BuildForm();
  cancelButton_->setCursor(Qt::PointingHandCursor);
}

PAWaitStopDlg::PAWaitStopDlg(PAWaitCapture* page, QWidget* parent, bool waitForDevice)
    : QDialog(parent), page_(page), waitForDevice_(waitForDevice) {
  BuildForm();
  setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
  cancelButton_->show();
}

void PAWaitStopDlg::BuildForm() {
  shared_ = std::make_shared<PAWaitShared>();
  jobResult_ = std::make_shared<std::atomic<bool>>(false);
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
  label2_ = new QLabel(this);
  label2_->setObjectName("lbWaitText2");
  layout->addWidget(label2_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancelButton_ = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  cancelButton_->setObjectName("btnCancel");
  cancelButton_->setMinimumWidth(80);
  cancelButton_->hide();
  buttons->addWidget(cancelButton_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(cancelButton_, &QPushButton::clicked, this, &PAWaitStopDlg::OnCancel);
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, &PAWaitStopDlg::OnProgressUpdateTimer);
}

PAWaitStopDlg::~PAWaitStopDlg() = default;

void PAWaitStopDlg::SetJob(Mode mode, std::function<bool()> job) {
  mode_ = mode;
  job_ = std::move(job);
  // File jobs report their progress from 0 to 10000.
  bar_->setRange(0, 10000);
  bar_->setValue(0);
  switch (mode) {
    case ModeLoad:
    case ModeSwap:
    case ModeSaveAs:
      // The file procedure's start replaces it with "Loading: "/"Saving: "
      // and the file name.
      label_->setText(tr("Waiting..."));
      break;
    case ModeSave:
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

void PAWaitStopDlg::SetTitle(const QString& title) { setWindowTitle(title); }

bool PAWaitStopDlg::Cancelled() const { return shared_->cancel; }

void PAWaitStopDlg::ShowPreparing(QWidget*, int mode) {
  static const char* const kTexts[] = {
      QT_TR_NOOP("Preparing the Logic Analyzer..."),
      QT_TR_NOOP("Preparing the Protocol Analyzer..."),
      QT_TR_NOOP("Converting Protocol Analyzer to Logic Analyzer..."),
      QT_TR_NOOP("Preparing the Protocol Ziziderov..."),
  };
  label_->setText(tr(kTexts[qBound(0, mode, 3)]));
  bar_->show();
  bar_->setRange(0, 10);
  bar_->setValue(0);
  bar_->setFormat(QString());
  cancelButton_->hide();
}

void PAWaitStopDlg::SetProgress(int value) {
  bar_->setValue(qBound(0, value, 10));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int PAWaitStopDlg::exec() {
  shared_->cancel = false;
  if (page_) return ExecPage();
  if (!job_) return QDialog::Rejected;
  result_ = false;
  stopRequested_ = false;
  *jobResult_ = false;
  std::function<bool()> job = job_;
  std::shared_ptr<std::atomic<bool>> result = jobResult_;
  QThread* worker = QThread::create([result, job] { *result = job(); });
  ConnectFileSignals(true);
  label2_->clear();
  poll_->start(100);
  const int code = RunWorker(worker);
  ConnectFileSignals(false);
  result_ = *jobResult_;
  return code;
}

int PAWaitStopDlg::ExecPage() {
  // A page without a capture worker has nothing to wait for.
  if (!page_->HasCaptureWorker()) return 0;
  stopRequested_ = false;
  if (page_->HasNoWaveformToDecode()) {
    bar_->hide();
    shared_->decodeDone = true;
  } else {
    bar_->show();
    bar_->setRange(0, 100);
    bar_->setValue(0);
    shared_->decodeDone = false;
  }
  auto* process = new PAWaitStopThread(page_, shared_, waitForDevice_);
  connect(process, &PAWaitStopThread::sig_EnableCancel, this, &PAWaitStopDlg::OnEnableCancel);
  connect(process, &PAWaitStopThread::sig_UpdatePADataProgress, this, &PAWaitStopDlg::PADataProcess);
  connect(process, &PAWaitStopThread::sig_UpdatePADataProgressMsg, this, &PAWaitStopDlg::PADataProcessMsg);
  QThread* worker = QThread::create([process] { process->process(); });
  process->moveToThread(worker);
  connect(worker, &QThread::finished, process, &QObject::deleteLater);
  label2_->clear();
  return RunWorker(worker);
}

int PAWaitStopDlg::RunWorker(QThread* worker) {
  running_ = true;
  workerEnded_ = true;
  // The job's own stop signal normally closes the dialog first; the end of
  // the thread closes it in any case.
  connect(worker, &QThread::finished, this, &PAWaitStopDlg::ForceStop, Qt::QueuedConnection);
  worker->start();
  const int code = QDialog::exec();
  poll_->stop();
  if (worker->wait(workerWaitLimitMs_)) {
    delete worker;
  } else {
    // Destroying a running thread would take the program down; it is left
    // to end on its own and deletes itself then.
    workerEnded_ = false;
    qCritical() << "The background job of the wait dialog did not end within" << workerWaitLimitMs_ << "ms";
    disconnect(worker, nullptr, this, nullptr);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  }
  running_ = false;
  return code;
}

void PAWaitStopDlg::ConnectFileSignals(bool connectThem) {
  QObject* window = parent();
  for (const FileSignal& s : kFileSignals) {
    if (!HasSignal(window, s.signal)) continue;
    if (connectThem)
      connect(window, s.signal, this, s.slot, Qt::QueuedConnection);
    else
      disconnect(window, s.signal, this, s.slot);
  }
}

void PAWaitStopDlg::ForceStop() {
  stopRequested_ = true;
  if (isVisible()) done(QDialog::Accepted);
}

void PAWaitStopDlg::DecodeProcess(double dbProgress, int iCaptureFlag) {
  if (iCaptureFlag == 6) {
    shared_->decodeDone = true;
    shared_->Wake();
    bar_->setValue(100);
    return;
  }
  bar_->setValue(int(dbProgress * 100.0 + 60.0));
}

void PAWaitStopDlg::PADataProcess(int iProgress) { bar_->setValue(iProgress); }

void PAWaitStopDlg::PADataProcessMsg(const QString& StrMsg) { label_->setText(StrMsg); }

void PAWaitStopDlg::OnEnableCancel(bool fEnCancel) { cancelButton_->setVisible(fEnCancel); }

void PAWaitStopDlg::OnMainWndStartFileProc(bool fLoad, const QString& strFileName) {
  bar_->show();
  bar_->setRange(0, 10000);
  bar_->setValue(0);
  bar_->setFormat(QString());
  label_->setText((fLoad ? tr("Loading: ") : tr("Saving: ")) + ElidePath(strFileName, 32));
  label_->show();
  poll_->start(100);
}

void PAWaitStopDlg::OnFileNameChange(bool fLoad, const QString& strFileName) {
  label_->setText((fLoad ? tr("Loading: ") : tr("Saving: ")) + ElidePath(strFileName, 32));
  label_->setToolTip(strFileName);
}

void PAWaitStopDlg::OnSetMsg2(const QString& strMsg) { label2_->setText(strMsg); }

void PAWaitStopDlg::OnProgressUpdateTimer() {
  if (stopRequested_ && isVisible()) {
    done(QDialog::Accepted);
    return;
  }
  if (!progress_) return;
  const int v = progress_();
  if (v == bar_->maximum()) poll_->stop();
  bar_->setValue(v);
}

void PAWaitStopDlg::OnCancel() {
  shared_->cancel = true;
  shared_->Wake();
  if (page_) {
    if (page_->IsCaptureRunning()) page_->AbortUiUpdate();
    return;
  }
  cancelButton_->setEnabled(false);
  label_->setText(tr("Cancelling..."));
  if (cancel_) cancel_();
}

void PAWaitStopDlg::closeEvent(QCloseEvent* event) {
  // The job decides when the dialog ends; closing it early would leave the
  // worker writing into a page nobody waits for.
  if (running_ && !stopRequested_) {
    event->ignore();
    if (cancelButton_->isVisible() && cancelButton_->isEnabled()) OnCancel();
    return;
  }
  QDialog::closeEvent(event);
}

void PAWaitStopDlg::keyPressEvent(QKeyEvent* event) {
  // Escape is Cancel where Cancel is offered; the job and its worker end
  // as they would after a click.
  if (event->key() == Qt::Key_Escape) {
    if (cancelButton_->isVisible() && cancelButton_->isEnabled()) OnCancel();
    return;
  }
  QDialog::keyPressEvent(event);
}
