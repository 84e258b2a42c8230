#include "ethernet/analysis/EthRcpEndpointPass.h"

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/RcpEp0Tracker.h"

namespace {

constexpr int kCancelCheckEvery = 4096;

}  // namespace

QVector<RcpDiscoveredEndpoint> ScanRcpEndpoints(const EthernetReportPacketList& packets,
                                                const std::atomic<int32_t>* cancel,
                                                QHash<int32_t, int64_t>* row_times) {
  RcpEp0Tracker tracker;
  QHash<int32_t, int64_t> times;
  bool found = false;
  for (int i = 0; i < packets.size(); ++i) {
    if (i % kCancelCheckEvery == 0 && cancel && cancel->load() != 0) return {};
    const EthernetReportPacket& p = packets[i];
    uint16_t type = p.ethertype;
    int offset = 0;
    if ((type == 0x8100 || type == 0x88A8) && p.data.size() >= 4) {
      type = uint16_t(uint8_t(p.data[2]) << 8 | uint8_t(p.data[3]));
      offset = 4;
    }
    if (type != 0x22F0 || p.data.size() <= offset) continue;
    const uint8_t subtype = uint8_t(p.data[offset]);
    if (subtype != 0x82 && subtype != 0x05) continue;
    EthFrameInfo frame;
    frame.Decode(p.dst, p.src, p.ethertype, p.data);
    for (const AcfMessage& m : frame.acf_messages) {
      if (!m.is_rcp || m.byte_bus_id != 0) continue;
      tracker.Track(frame.dst, frame.src, m, p.row);
      times[p.row] = p.time_ps;
      found = true;
    }
  }
  if (row_times) *row_times = times;
  return found ? tracker.DiscoverEndpoints() : QVector<RcpDiscoveredEndpoint>();
}

void EthRcpEndpointPass(const EthernetReportPacketList& packets, EthRptResults& results,
                        const std::atomic<int32_t>* cancel) {
  QHash<int32_t, int64_t> row_times;
  const QVector<RcpDiscoveredEndpoint> endpoints = ScanRcpEndpoints(packets, cancel, &row_times);
  if (endpoints.isEmpty()) return;
  QString path;
  QVector<bool> added;
  const int32_t n = RcpEndpointRegistry::Instance().AddDiscovered(endpoints, &path, &added);
  for (int k = 0; k < endpoints.size(); ++k) {
    const RcpDiscoveredEndpoint& e = endpoints[k];
    QString message =
        QStringLiteral("RC server %1%2: bus %3 is %4 (EP%5, ep_type %6), read from its EP0 registers")
            .arg(FormatNodeDashed(e.node),
                 e.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.description),
                 QString::number(e.bus_id), e.type_name, QString::number(e.ep_number),
                 QString::number(e.type_code));
    if (n < 0)
      message += QStringLiteral(" -- %1 could not be written").arg(path);
    else if (k < added.size() && added[k])
      message += QStringLiteral(" -- added to %1").arg(path);
    else
      message += QStringLiteral(" -- already set in RcpEndpoints.json (kept)");
    results.AddExpertItem(QStringLiteral("RCP"), QStringLiteral("Info"), QStringLiteral("RCP"), message,
                          e.row, row_times.value(e.row, 0));
  }
}
