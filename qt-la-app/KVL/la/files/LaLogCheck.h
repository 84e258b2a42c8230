#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Before a file is opened: is it a damaged logger recording? For a damaged
// one the person may have it repaired into a new file, which is then
// opened instead. The check and the repair are the device library's
// (bound by name; without them every file counts as intact). The repair
// runs on the global thread pool while a busy window waits; its results
// live in a block shared with the worker, read only after it returned.
class LaLogCheck : public QObject {
  Q_OBJECT
 public:
  explicit LaLogCheck(QWidget* parent = nullptr);

  // The path to continue with: the given one, the repaired copy, or empty
  // when nothing is to be opened.
  QString CheckFile(const QString& path, QWidget* parent);

  // Chooses the repaired copy's name (the save-file chooser by default).
  std::function<QString(QWidget* parent, const QString& start)> chooseTarget;

  static void RepairWorker(const QString& source, const QString& target, bool* ok, int* errorCode,
                           double* progress);

 signals:
  void sigRepairFinished();
};
