#include "ethernet/report/ReportAnalysisProgress.h"

#include "ethernet/analysis/EthRptAnalysisJob.h"

void ReportAnalysisProgress(EthRptAnalysisJob& job, int32_t done, int32_t total) {
  job.progress_done.store(done);
  job.progress_total.store(total);
}
