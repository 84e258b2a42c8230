#include "la/files/LaLogCvtDlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "core/logger/LoggerConversion.h"
#include "la/files/DeviceLoggerFileAccess.h"
#include "la/files/LaLogCvtThread.h"

LaLogCvtDlg::LaLogCvtDlg(const QString& logPath, const QString& outputDirectory, const QList<int>* ranges,
                         int loadIndex, LaSubWindow* page, QWidget* parent, LoggerFileAccess* access)
    : QDialog(parent),
      logPath_(NormalizePath(logPath)),
      outputDirectory_(outputDirectory),
      ranges_(ranges),
      loadIndex_(loadIndex),
      page_(page),
      access_(access) {
  setObjectName("LaLogCvtDlg");
  setWindowTitle(tr("Converting Log File"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(380, 117);
  const QFont arial("Arial", 9);
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  lbFile_ = new QLabel(this);
  lbFile_->setFont(arial);
  row->addWidget(lbFile_);
  row->addStretch(1);
  top->addLayout(row);
  pbProgress_ = new QProgressBar(this);
  pbProgress_->setFont(arial);
  QPalette palette = pbProgress_->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled}) {
    palette.setColor(g, QPalette::Button, QColor(217, 217, 217));
    palette.setColor(g, QPalette::Window, QColor(217, 217, 217));
    palette.setColor(g, QPalette::Base, QColor(51, 51, 51));
  }
  for (QPalette::ColorRole r : {QPalette::Button, QPalette::Window, QPalette::Base})
    palette.setColor(QPalette::Inactive, r, QColor(217, 217, 217));
  pbProgress_->setPalette(palette);
  top->addWidget(pbProgress_);
  auto* buttons = new QHBoxLayout();
  btnCancel_ = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  btnCancel_->setFont(arial);
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  buttons->addStretch(1);
  top->addLayout(buttons);

  if (ranges_) {
    total_ = ranges_->size();
  } else {
    DeviceLoggerFileAccess device;
    total_ = LoggerConversion::ReadLoggerSectionCount(access_ ? *access_ : device, logPath_);
  }
  lbFile_->setText(tr("Converting") + " " + logPath_ + "...");
  connect(&timer_, &QTimer::timeout, this, &LaLogCvtDlg::onTimer);
  StartConversion();
}

LaLogCvtDlg::~LaLogCvtDlg() {
  if (thread_) {
    thread_->onForceStop();
    thread_->wait();
    delete thread_;
  }
}

void LaLogCvtDlg::StartConversion() {
  thread_ = new LaLogCvtThread(logPath_, outputDirectory_, ranges_, loadIndex_, page_, access_);
  connect(thread_, &LaLogCvtThread::sig_ThreadFinish, this, &LaLogCvtDlg::onProcThreadFinished,
          Qt::QueuedConnection);
  connect(btnCancel_, &QPushButton::clicked, thread_, &LaLogCvtThread::onForceStop, Qt::QueuedConnection);
  thread_->start(QThread::InheritPriority);
  LaLogCvtThread::ShowStart(pbProgress_, total_);
  timer_.start(500);
}

void LaLogCvtDlg::onTimer() { LaLogCvtThread::ShowProgress(pbProgress_, thread_, total_, &dotCounter_); }

void LaLogCvtDlg::onProcThreadFinished(QString strLoadFileName, int iFileCnt, bool fForceStop, bool fCvtOK) {
  Q_UNUSED(iFileCnt);
  Q_UNUSED(fCvtOK);
  if (thread_) {
    error_ = thread_->ErrorCode();
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
  }
  result_ = strLoadFileName;
  pbProgress_->setFormat(QStringLiteral("100% (%1!)").arg(tr("Finished")));
  pbProgress_->setValue(10000);
  timer_.stop();
  if (fForceStop)
    QDialog::reject();
  else
    accept();
}

void LaLogCvtDlg::reject() {
  // Only the finished conversion ends the window; Cancel asks it to stop.
  if (!thread_) QDialog::reject();
}

void LaLogCvtDlg::closeEvent(QCloseEvent* event) {
  if (thread_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}
