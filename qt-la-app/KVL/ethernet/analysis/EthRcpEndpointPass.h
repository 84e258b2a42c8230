#pragma once

#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QHash>
#include <QVector>

#include <atomic>
#include <cstdint>

struct EthRptResults;

// Finds the RCP endpoints RC servers describe in their EP0 registers over a
// whole capture. Empty when nothing was found or the scan was cancelled (the
// caller's `row_times` is then left as it was).
QVector<RcpDiscoveredEndpoint> ScanRcpEndpoints(const EthernetReportPacketList& packets,
                                                const std::atomic<int32_t>* cancel = nullptr,
                                                QHash<int32_t, int64_t>* row_times = nullptr);

// The analysis run's first step: the endpoints found are added to
// "RcpEndpoints.json" when new, and each becomes an "Info" expert item.
void EthRcpEndpointPass(const EthernetReportPacketList& packets, EthRptResults& results,
                        const std::atomic<int32_t>* cancel = nullptr);
