#pragma once

#include <QString>

// One operation of the stack for as long as the scope lives: begun at
// construction, ended at destruction with the result set meanwhile (failed
// with an empty result when none was set).
class DsoActivityScope {
 public:
  DsoActivityScope(const QString& resource, const QString& stage, const QString& command);
  ~DsoActivityScope();
  DsoActivityScope(const DsoActivityScope&) = delete;
  DsoActivityScope& operator=(const DsoActivityScope&) = delete;

  void SetResult(bool ok, const QString& text);

 private:
  int id_ = 0;
  bool ok_ = false;
  QString result_;
};
