#include "ethernet/dissect/RcpEp0Tracker.h"

#include "ethernet/dissect/EthProtocolTexts.h"

void RcpEp0Tracker::Track(const QString& dst, const QString& src, const AcfMessage& m, int32_t row) {
  if (!m.is_rcp || m.byte_bus_id != 0 || m.op) return;
  const auto* p = reinterpret_cast<const uint8_t*>(m.payload.constData());
  if (!m.rsp) {
    if (m.payload.size() < 2) return;
    pending.insert(
        QStringLiteral("%1|%2|%3").arg(NormalizeHexId(dst), NormalizeHexId(src)).arg(m.transaction_num),
        p[0] << 8 | p[1]);
    return;
  }
  if (m.err || m.ack_evt == 15) return;
  const QString key =
      QStringLiteral("%1|%2|%3").arg(NormalizeHexId(src), NormalizeHexId(dst)).arg(m.transaction_num);
  const auto it = pending.find(key);
  if (it == pending.end()) return;
  const int start = it.value();
  pending.erase(it);
  const QString node = NormalizeHexId(src);
  QMap<int, uint8_t>& image = images[node];
  for (int i = 0; i < m.payload.size(); ++i) image[start + i] = p[i];
  last_row[node] = row;
}

QVector<RcpDiscoveredEndpoint> RcpEp0Tracker::DiscoverEndpoints() const {
  QVector<RcpDiscoveredEndpoint> found;
  for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
    const QMap<int, uint8_t>& r = it.value();
    bool complete = true;
    for (int a = 36; a <= 42; ++a) complete = complete && r.contains(a);
    if (!complete) continue;
    auto word = [&](int a) { return int(r.value(a)) << 8 | r.value(a + 1); };
    const int table_start = word(36);
    const int table_size = word(38);
    const int map_start = word(40);
    const int entries = r.value(42);
    QString description;
    if (r.contains(8) && r.contains(9) && r.contains(10) && r.contains(11))
      description = QStringLiteral("vendor %1 device %2")
                        .arg(HexValueText(uint32_t(word(8)), 4), HexValueText(uint32_t(word(10)), 4));
    for (int m = 0; m < entries; ++m) {
      const int at = map_start + 4 * m;
      if (!r.contains(at) || !r.contains(at + 1) || !r.contains(at + 2) || !r.contains(at + 3)) break;
      if (r.value(at) == 0) break;
      const int ep = r.value(at + 1);
      const int bus = r.value(at + 2) * 8 + (r.value(at + 3) >> 5);
      if (ep == 0 || bus == 0 || (table_size != 0 && 12 * (ep + 1) > table_size)) continue;
      const int type_at = table_start + 12 * ep;
      if (!r.contains(type_at)) continue;
      const int code = r.value(type_at);
      const QString type_name = RcpEndpointTypeName(code);
      if (type_name.isEmpty()) continue;
      found.push_back({it.key(), bus, ep, code, type_name, description, last_row.value(it.key(), 0)});
    }
  }
  return found;
}
