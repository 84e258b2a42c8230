#pragma once

#include <QObject>

// The memory monitor: available physical memory, the program's working set
// and the share of it that captures and file jobs may plan to use.
class cMemManager : public QObject {
  Q_OBJECT
 public:
  explicit cMemManager(QObject* parent = nullptr);

  // Reads the figures again (and hands freed heap pages back to the
  // system); returns UsableKB.
  int UpdateAvailableMemory();
  // p above 100 is not a percentage: 50 instead.
  void SetMemoryPercent(unsigned p);

  int AvailableKB = 0;
  int WorkingSetKB = 0;
  int UsableKB = 0;  // 80% of AvailableKB
  int MemoryPercent = 50;
};

// Total physical memory in MB; 0 when it cannot be read.
qint64 TotalPhysicalMemoryMB();
