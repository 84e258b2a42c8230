#pragma once

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthernetReportPacket.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// One analysis of the Ethernet report, run on a background thread: the
// packets (loaded from the kept-packets store when asked), the results, and
// the flags the dialog and the job exchange while it runs. Held by a shared
// pointer; the dialog reads packets and results only after `finished`.
class EthRptAnalysisJob {
 public:
  EthernetReportPacketList packets;
  EthRptResults results;
  QString key;          // capture key, written into the kept-packets index
  QString load_folder;  // kept packets to load first; empty = none
  QString save_folder;  // where to keep the packets afterwards; empty = none
  std::atomic<bool> loaded_from_store{false};  // set on the job's thread once the load is over
  std::atomic<int32_t> progress_done{0};
  std::atomic<int32_t> progress_total{0};
  std::atomic<int32_t> cancel{0};  // non-zero asks every step to stop
  std::atomic<int32_t> load_failed{0};
  std::atomic<int32_t> finished{0};

  // (done, total); called on the job's thread.
  using ProgressCallback = std::function<void(int32_t, int32_t)>;

  // Cancelled by the dialog, or the application is shutting down: either
  // way the job should stop at its next check.
  bool StopRequested() const;
  // Analyses `packets` into `results` on the calling thread; may put the
  // packets in time order first. A stop leaves the results empty.
  void Run(const ProgressCallback& progress);
};
