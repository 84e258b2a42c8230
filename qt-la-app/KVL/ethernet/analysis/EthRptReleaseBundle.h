#pragma once

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/report/EthReportRowIndex.h"

// A capture's packets, results and row index on their way to be freed on a
// background thread (DeleteInBackground).
struct EthRptReleaseBundle {
  EthernetReportPacketList packets;
  EthRptResults results;
  EthReportRowIndex row_index;  // empty when the bundle comes from a session
};
