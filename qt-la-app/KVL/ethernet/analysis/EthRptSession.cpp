#include "ethernet/analysis/EthRptSession.h"

#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthRptReleaseBundle.h"

#include <memory>
#include <utility>

void EthRptSession::ReleaseInBackground() {
  key.clear();
  if (packets.isEmpty() && results.packet_rows.isEmpty()) return;
  auto bundle = std::make_unique<EthRptReleaseBundle>();
  bundle->packets = std::move(packets);
  packets = EthernetReportPacketList();
  bundle->results = results;
  results.Clear();
  DeleteInBackground(std::move(bundle));
}
