#include "la/files/LaLogCvtThread.h"

#include <QFile>
#include <QProgressBar>

#include <memory>

#include "core/PathUtil.h"
#include "core/WorkDirectories.h"
#include "la/files/DeviceLoggerFileAccess.h"
#include "la/files/LaLoggerConvertPage.h"
#include "la/page/LaSubWindow.h"

#include <unistd.h>

namespace {

// 80 % of the free physical memory, in KiB: the section loader's budget.
qint64 AvailableMemoryKiB() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  return qint64(pages) * qint64(size) / 1024 * 8 / 10;
}

}  // namespace

LaLogCvtThread::LaLogCvtThread(const QString& logPath, const QString& outputDirectory,
                               const QList<int>* ranges, int loadIndex, LaSubWindow* page,
                               LoggerFileAccess* access)
    : logPath_(NormalizePath(logPath)),
      outputDirectory_(outputDirectory),
      ranges_(ranges),
      loadIndex_(loadIndex),
      page_(page),
      access_(access) {}

LaLogCvtThread::~LaLogCvtThread() { wait(); }

void LaLogCvtThread::onForceStop() { shared_.cancel = true; }

void LaLogCvtThread::run() {
  DeviceLoggerFileAccess device;
  LoggerFileAccess& access = access_ ? *access_ : device;
  LaLoggerConvertPage page(page_);
  LoggerConversion::Job job;
  job.loggerPath = logPath_;
  job.targetFolder = outputDirectory_;
  job.sections = ranges_;
  job.resultSection = qMax(0, loadIndex_);
  job.availableKiB = AvailableMemoryKiB();
  job.workFile = MakeWorkTempFileName();
  bool allLoaded = false;
  int error = 0;
  const QString result = LoggerConversion::ConvertLoggerFile(access, page, job, shared_, &allLoaded, &error);
  error_ = error;
  emit sig_ThreadFinish(result, shared_.filesWritten.load(), shared_.cancel.load(), allLoaded);
}

void LaLogCvtThread::ShowStart(QProgressBar* bar, int total) {
  bar->setFormat(QStringLiteral("%p.00% (%1 / %2 %3)").arg(1).arg(total).arg(tr("File(s)")));
  bar->setRange(0, 10000);
  bar->setValue(0);
}

void LaLogCvtThread::ShowProgress(QProgressBar* bar, const LaLogCvtThread* thread, int total,
                                  int* dotCounter) {
  if (!thread) return;
  const int value = qBound(0, thread->Progress(), 10000);
  ++*dotCounter;
  QString text = QStringLiteral("%p.%4% - %1 / %2 %3")
                     .arg(thread->FileCount() + 1)
                     .arg(total)
                     .arg(tr("File(s)"))
                     .arg(value % 100, 2, 10, QLatin1Char('0'));
  for (int i = 0; i < 6; ++i) text += i < *dotCounter ? QLatin1Char('.') : QLatin1Char(' ');
  if (*dotCounter >= 6) *dotCounter = 3;
  bar->setFormat(text);
  bar->setValue(value);
}
