#pragma once

#include "ethernet/dissect/WatchedUserFile.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <mutex>

struct RcpEndpointEntry {
  QString node;  // normalised MAC text; empty = any node
  int32_t bus_id = 0;
  QString type;  // trimmed, upper case
  QString name;
};

struct RcpDiscoveredEndpoint {
  QString node;
  int32_t bus_id = 0;
  int32_t ep_number = 0;
  int32_t type_code = 0;
  QString type_name;
  QString description;
  int32_t row = 0;
};

// Which RCP endpoint type sits behind each byte_bus_id of each RC server,
// from the user's "RcpEndpoints.json". One per process; the file is looked
// at no more than once every 2 seconds and read again when it changed.
class RcpEndpointRegistry {
 public:
  static RcpEndpointRegistry& Instance();

  bool Lookup(const QString& address, int32_t byte_bus_id, QString& type, QString& name);
  void SetFolder(const QString& folder);
  // Appends the endpoints the file does not list yet; returns how many,
  // or -1 when the file could not be written (it is then left as it was).
  int32_t AddDiscovered(const QVector<RcpDiscoveredEndpoint>& discovered, QString* path = nullptr,
                        QVector<bool>* added = nullptr);

  // Milliseconds of a monotonic clock; tests replace it to step time.
  void SetClock(std::function<int64_t()> clock);

  static constexpr const char* kFileName = "RcpEndpoints.json";

 private:
  RcpEndpointRegistry();
  void Load(const QString& path);

  std::mutex mutex_;
  WatchedUserFile file_{kFileName};
  QVector<RcpEndpointEntry> entries_;
};

QString RcpEndpointTypeName(int32_t code);
QString FormatNodeDashed(const QString& node);
