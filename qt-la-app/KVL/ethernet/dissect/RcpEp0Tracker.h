#pragma once

#include "ethernet/dissect/AcfMessage.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

// Collects, over one pass of a capture, the EP0 registers RC servers return
// to read requests, and finds the endpoints their EP-ID map describes.
class RcpEp0Tracker {
 public:
  void Track(const QString& dst, const QString& src, const AcfMessage& message, int32_t row);
  QVector<RcpDiscoveredEndpoint> DiscoverEndpoints() const;

  QHash<QString, int> pending;
  QMap<QString, QMap<int, uint8_t>> images;
  QMap<QString, int32_t> last_row;
};
