#include "dso/link/DsoActivityMonitor.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <limits>

DsoActivityMonitor& DsoActivityMonitor::Instance() {
  static DsoActivityMonitor* monitor = new DsoActivityMonitor();
  return *monitor;
}

int DsoActivityMonitor::Begin(const QString& resource, const QString& stage, const QString& command) {
  IDsoActivityObserver* observer = nullptr;
  int id = 0;
  {
    QMutexLocker guard(&lock_);
    if (busy_) return 0;
    current_ = DsoActivityRecord();
    current_.resource = resource;
    current_.stage = stage.isEmpty() ? stage_ : stage;
    current_.command = command;
    current_.startedMs = QDateTime::currentMSecsSinceEpoch();
    current_.elapsedMs = -1;
    current_.ok = false;
    busy_ = true;
    currentId_ = nextId_;
    nextId_ = nextId_ == std::numeric_limits<int32_t>::max() ? 1 : nextId_ + 1;
    id = currentId_;
    observer = observer_;
  }
  if (observer) observer->OnActivityStarted();
  return id;
}

void DsoActivityMonitor::End(int id, bool ok, const QString& result) {
  if (id == 0) return;
  QMutexLocker guard(&lock_);
  if (!busy_ || id != currentId_) return;
  DsoActivityRecord record = current_;
  record.elapsedMs = static_cast<int32_t>(QDateTime::currentMSecsSinceEpoch() - record.startedMs);
  record.ok = ok;
  record.result = result;
  history_.append(record);
  while (history_.size() > kMaxHistory) history_.removeFirst();
  busy_ = false;
  currentId_ = 0;
}

void DsoActivityMonitor::SetStage(const QString& text) {
  QMutexLocker guard(&lock_);
  stage_ = text;
}

QString DsoActivityMonitor::Stage() {
  QMutexLocker guard(&lock_);
  return stage_;
}

bool DsoActivityMonitor::IsBusy() {
  QMutexLocker guard(&lock_);
  return busy_;
}

DsoActivityRecord DsoActivityMonitor::Current() {
  QMutexLocker guard(&lock_);
  return busy_ ? current_ : DsoActivityRecord();
}

int DsoActivityMonitor::CurrentElapsedMs() {
  QMutexLocker guard(&lock_);
  if (!busy_) return -1;
  return static_cast<int32_t>(QDateTime::currentMSecsSinceEpoch() - current_.startedMs);
}

QList<DsoActivityRecord> DsoActivityMonitor::History() {
  QMutexLocker guard(&lock_);
  return history_;
}

void DsoActivityMonitor::ClearHistory() {
  QMutexLocker guard(&lock_);
  history_.clear();
}

void DsoActivityMonitor::RequestInterrupt() {
  QMutexLocker guard(&lock_);
  interruptRequested_ = true;
}

bool DsoActivityMonitor::IsInterruptRequested() {
  QMutexLocker guard(&lock_);
  return interruptRequested_;
}

void DsoActivityMonitor::ClearInterrupt() {
  QMutexLocker guard(&lock_);
  interruptRequested_ = false;
}

void DsoActivityMonitor::SetObserver(IDsoActivityObserver* observer) {
  QMutexLocker guard(&lock_);
  observer_ = observer;
}

QString DsoActivityMonitor::DefaultExportName() {
  return QString("DsoActivity_%1.csv").arg(QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss"));
}

QString DsoActivityMonitor::CsvField(const QString& text) {
  QString out = text;
  out.replace('\r', ' ');
  out.replace('\n', ' ');
  if (out.contains(',') || out.contains('"')) {
    out.replace("\"", "\"\"");
    return "\"" + out + "\"";
  }
  return out;
}

bool DsoActivityMonitor::ExportCsv(const QString& path, QString& errorText) {
  const QList<DsoActivityRecord> copy = History();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    errorText = QString("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  {
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "No,Started,Stage,Resource,Command,ElapsedMs,Ok,Result\n";
    int row = 0;
    for (const DsoActivityRecord& record : copy) {
      out << ++row << ","
          << CsvField(QDateTime::fromMSecsSinceEpoch(record.startedMs).toString("yyyy-MM-dd hh:mm:ss.zzz"))
          << "," << CsvField(record.stage) << "," << CsvField(record.resource) << ","
          << CsvField(record.command) << "," << record.elapsedMs << "," << (record.ok ? "1" : "0") << ","
          << CsvField(record.result) << "\n";
    }
    out.flush();
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    errorText = QString("Write failed: %1").arg(file.errorString());
    return false;
  }
  errorText.clear();
  return true;
}
