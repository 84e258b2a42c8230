#pragma once

#include "pa/records/PAColumnTable.h"

#include <QMutex>

#include <memory>

// The column tables of one page's two report lists (list id 0 and 1). Each
// page keeps its own, so two pages with different protocols never read
// each other's columns. Readers get a shared snapshot: a table replaced
// while a search or the model still uses the old one stays alive for them.
class PAColumnRegistry {
 public:
  // Keeps a copy of table for listId (0 or 1); nothing for a null table,
  // another list id, or a table equal to the registered one.
  void RegisterColumnTable(const PAColumnTable* table, int listId);
  // The table of listId, or null before the first registration.
  std::shared_ptr<const PAColumnTable> Table(int listId) const;

 private:
  mutable QMutex mutex_;
  std::shared_ptr<const PAColumnTable> tables_[2];
};
