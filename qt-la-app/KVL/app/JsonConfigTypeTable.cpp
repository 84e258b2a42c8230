#include "app/JsonConfigTypeTable.h"

int JsonConfigTypeSet::IdOfName(const QString& name) const {
  for (int i = 0; i < count; ++i)
    if (name == QLatin1String(table[i].name)) return table[i].id;
  return -1;
}

QString JsonConfigTypeSet::NameOfId(int id) const {
  for (int i = 0; i < count; ++i)
    if (table[i].id == id) return QString::fromLatin1(table[i].name);
  return "Unknown";
}
