#pragma once

#include <cstdint>

class EthRptAnalysisJob;

// The progress callback the report's job body hands to the analysis: keeps
// the last pair of counts in the job for the dialog to read. Never blocks.
void ReportAnalysisProgress(EthRptAnalysisJob& job, int32_t done, int32_t total);
