#include "la/files/LaLogCheck.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QThreadPool>

#include <future>
#include <memory>

#include "device/DeviceApi.h"
#include "la/files/ZqBusyDialog.h"

namespace {

// What a repair hands back; owned jointly by the check and the worker.
struct RepairResult {
  bool ok = false;
  int errorCode = 0;
  double progress = 0.0;
};

}  // namespace

LaLogCheck::LaLogCheck(QWidget* parent) : QObject(parent) {
  chooseTarget = [](QWidget* owner, const QString& start) {
    return QFileDialog::getSaveFileName(owner, tr("Select New Log File Save Directory"), start, "*.log");
  };
}

void LaLogCheck::RepairWorker(const QString& source, const QString& target, bool* ok, int* errorCode,
                              double* progress) {
  int32_t local = 0;
  *ok = DeviceApi::laLogRepair(source.toUtf8().constData(), target.toUtf8().constData(), &local, progress);
  *errorCode = local;
}

QString LaLogCheck::CheckFile(const QString& path, QWidget* parent) {
  // Without a file reader the check cannot run: the file is opened as it is.
  if (!DeviceApi::laLogInit(-1)) {
    DeviceApi::laLogClose(-1);
    return path;
  }
  int32_t code = 0;
  const bool damaged =
      DeviceApi::laLogIsCorrupted(path.toUtf8().constData(), &code) && code != 2 && code != 9 && code != 10;
  if (!damaged) {
    DeviceApi::laLogClose(-1);
    return path;
  }
  const auto answer = QMessageBox::question(
      parent, tr("File contents corrupted!"),
      tr("File contents corruption detected!\r\nWould you like to repair the log file and save the repaired "
         "version as a new file?"),
      QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) {
    DeviceApi::laLogClose(-1);
    return path;
  }
  const QString target = chooseTarget ? chooseTarget(parent, path) : QString();
  if (target.isEmpty()) {
    DeviceApi::laLogClose(-1);
    return QString();
  }

  auto result = std::make_shared<RepairResult>();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  ZqBusyDialog busy(&result->progress, parent);
  busy.setWindowTitle(tr("Repairing..."));
  connect(this, &LaLogCheck::sigRepairFinished, &busy, &ZqBusyDialog::Finish, Qt::QueuedConnection);
  QThreadPool::globalInstance()->start([this, path, target, result, done] {
    RepairWorker(path, target, &result->ok, &result->errorCode, &result->progress);
    emit sigRepairFinished();
    done->set_value();
  });
  busy.exec();
  // The finished signal only says the work is done: read the results once
  // the worker has returned.
  finished.wait();

  if (result->ok) {
    DeviceApi::laLogClose(-1);
    return target;
  }
  char buffer[1024] = {};
  int32_t size = sizeof buffer;
  int32_t error = result->errorCode;
  DeviceApi::laLogRepairErrMsg(&error, buffer, &size);
  buffer[sizeof buffer - 1] = 0;
  QMessageBox::warning(parent, tr("File Repair failed"),
                       tr("File Repair Failed\r\n") + QString::fromUtf8(buffer), QMessageBox::Ok);
  DeviceApi::laLogClose(-1);
  return QString();
}
