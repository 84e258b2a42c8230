#pragma once

#include <QString>
#include <cstdint>

// The configuration types the remote-control JSON commands translate
// between names and ids. Two names share id 3.
struct JsonConfigType {
  int32_t id;
  const char* name;
};

constexpr int JsonConfigTypeCount = 5;
extern const JsonConfigType JsonConfigTypeTable[JsonConfigTypeCount];

// The table in use, held by the application object.
struct JsonConfigTypeSet {
  const JsonConfigType* table = nullptr;
  int count = 0;

  // Id of a name (first match), -1 when unknown.
  int IdOfName(const QString& name) const;
  // Name of an id (first match), "Unknown" when not in the table.
  QString NameOfId(int id) const;
};
