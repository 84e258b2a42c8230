#include "ethernet/analysis/EthRptAnalysisJob.h"

#include "ethernet/analysis/EthBackgroundJobs.h"

bool EthRptAnalysisJob::StopRequested() const { return cancel.load() != 0 || background_jobs_stopping(); }
