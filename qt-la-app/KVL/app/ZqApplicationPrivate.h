#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <memory>

#include "JsonConfigTypeTable.h"

class ZqApplication;

// The private part of ZqApplication.
class ZqApplicationPrivate : public QObject {
 public:
  explicit ZqApplicationPrivate(ZqApplication* owner);

  ZqApplication* owner;
  std::unique_ptr<QSharedMemory> marker;  // null when another instance holds it
  std::unique_ptr<JsonConfigTypeSet> configTypes;
};
