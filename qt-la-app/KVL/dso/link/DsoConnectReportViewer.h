#pragma once

#include "dso/link/DsoConnectReportEntry.h"

// The legacy drivers have no widgets; the dialogs library installs the
// viewer that shows a failed connect's report, modally, titled "DSO Stack
// Connection Information". Without one the report is only logged.
using DsoConnectReportViewerFn = void (*)(const DsoConnectReportEntry* entries, int count);

void SetDsoConnectReportViewer(DsoConnectReportViewerFn viewer);
void ShowDsoConnectReport(const DsoConnectReportEntry* entries, int count);
