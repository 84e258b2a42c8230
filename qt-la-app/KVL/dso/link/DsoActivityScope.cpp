#include "dso/link/DsoActivityScope.h"

#include "dso/link/DsoActivityMonitor.h"

DsoActivityScope::DsoActivityScope(const QString& resource, const QString& stage, const QString& command) {
  id_ = DsoActivityMonitor::Instance().Begin(resource, stage, command);
}

DsoActivityScope::~DsoActivityScope() { DsoActivityMonitor::Instance().End(id_, ok_, result_); }

void DsoActivityScope::SetResult(bool ok, const QString& text) {
  ok_ = ok;
  result_ = text;
}
