#pragma once

#include <QString>

#include "trigger/json/JsonSchemaTable.h"

// The configuration types the remote-control JSON commands translate
// between names and ids: the import schemas of trigger JSON documents. Two
// names share id 3.
using JsonConfigType = JsonSchemaTable::Entry;

constexpr int JsonConfigTypeCount = JsonSchemaTable::kStandardCount;
inline const JsonConfigType* const JsonConfigTypeTable = JsonSchemaTable::kStandard;

// The table in use, held by the application object.
struct JsonConfigTypeSet {
  const JsonConfigType* table = nullptr;
  int count = 0;

  // Id of a name (first match), -1 when unknown.
  int IdOfName(const QString& name) const;
  // Name of an id (first match), "Unknown" when not in the table.
  QString NameOfId(int id) const;
};
