#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include "dso/link/DsoActivityRecord.h"
#include "dso/link/IDsoActivityObserver.h"

// What the oscilloscope stack is doing: one operation at a time, a history
// of the last 200 finished ones, a free-text stage, the user's interrupt
// request (set by the activity dialog, polled by transports and flow
// runners) and one observer. Process-wide, callable from any thread.
class DsoActivityMonitor {
 public:
  static constexpr int kMaxHistory = 200;

  static DsoActivityMonitor& Instance();

  // Starts an operation; 0 when one is running already (the nested one is
  // not recorded).
  int Begin(const QString& resource, const QString& stage, const QString& command);
  void End(int id, bool ok, const QString& result);

  void SetStage(const QString& text);
  QString Stage();
  bool IsBusy();
  DsoActivityRecord Current();
  int CurrentElapsedMs();
  QList<DsoActivityRecord> History();
  void ClearHistory();

  void RequestInterrupt();
  bool IsInterruptRequested();
  void ClearInterrupt();

  void SetObserver(IDsoActivityObserver* observer);

  bool ExportCsv(const QString& path, QString& errorText);
  static QString DefaultExportName();
  static QString CsvField(const QString& text);

 private:
  DsoActivityMonitor() = default;

  QMutex lock_;
  QString stage_;
  bool busy_ = false;
  DsoActivityRecord current_;
  QList<DsoActivityRecord> history_;
  int32_t nextId_ = 1;
  int32_t currentId_ = 0;
  bool interruptRequested_ = false;
  IDsoActivityObserver* observer_ = nullptr;
};
