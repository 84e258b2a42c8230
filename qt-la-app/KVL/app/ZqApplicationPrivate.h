#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <memory>

#include "app/JsonConfigTypeTable.h"
#include "remote/ZqVISA.h"

class ZqApplication;

// The private part of ZqApplication.
class ZqApplicationPrivate : public QObject {
 public:
  explicit ZqApplicationPrivate(ZqApplication* owner);

  ZqApplication* owner;
  // Declared first so that it goes last.
  std::unique_ptr<ZqVISA> server;
  std::unique_ptr<QSharedMemory> marker;  // null when another instance holds it
  std::unique_ptr<JsonConfigTypeSet> configTypes;
};
