#pragma once

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthernetReportPacket.h"

#include <QString>

// The packets and results of the last analysis that the protocol-analyzer
// page keeps for its Ethernet report. Used on the user-interface thread only.
class EthRptSession {
 public:
  QString key;  // the capture they belong to; empty when nothing is reusable
  EthernetReportPacketList packets;
  EthRptResults results;

  // Empties the session; its large data is freed on a background thread.
  void ReleaseInBackground();
};
