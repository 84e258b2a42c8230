#pragma once

#include "ethernet/dissect/WatchedUserFile.h"

#include <QJsonValue>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

// Names for SOME/IP services and methods that the user keeps in
// "SomeIpServices.json" of the page's work folder. One catalogue per
// process; the file is looked at no more than once every 2 seconds and read
// again when its path or modification time changed.
class SomeIpCatalogue {
 public:
  struct Service {
    QString name;
    QString category;
    QMap<uint16_t, QString> methods;
  };

  static SomeIpCatalogue& Instance();

  void SetFolder(const QString& folder);
  bool Lookup(uint16_t service_id, uint16_t method_id, QString& name, QString& category,
              QString& method_name);

  // Milliseconds of a monotonic clock; tests replace it to step time.
  void SetClock(std::function<int64_t()> clock);

  static constexpr const char* kFileName = "SomeIpServices.json";

 private:
  SomeIpCatalogue();
  void Load(const QString& path);

  std::mutex mutex_;
  WatchedUserFile file_{kFileName};
  QMap<uint16_t, Service> services_;
};

// A catalogue id: a string (trimmed; 0x hex, leading-0 octal, else decimal)
// or a number, 0..65535.
bool ParseCatalogueId(const QJsonValue& value, uint16_t& id);
