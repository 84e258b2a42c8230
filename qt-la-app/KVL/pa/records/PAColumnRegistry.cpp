#include "pa/records/PAColumnRegistry.h"

#include <QMutexLocker>

void PAColumnRegistry::RegisterColumnTable(const PAColumnTable* table, int listId) {
  if (!table || listId < 0 || listId > 1) return;
  QMutexLocker lock(&mutex_);
  if (tables_[listId] && tables_[listId]->Equals(*table)) return;
  auto copy = std::make_shared<PAColumnTable>();
  copy->Copy(*table);
  tables_[listId] = std::move(copy);
}

std::shared_ptr<const PAColumnTable> PAColumnRegistry::Table(int listId) const {
  if (listId < 0 || listId > 1) return nullptr;
  QMutexLocker lock(&mutex_);
  return tables_[listId];
}
