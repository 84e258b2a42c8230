#include "dso/link/DsoConnectReportViewer.h"

#include <QString>

#include "dso/link/DsoCommandLog.h"

namespace {
DsoConnectReportViewerFn g_viewer = nullptr;
}

void SetDsoConnectReportViewer(DsoConnectReportViewerFn viewer) { g_viewer = viewer; }

void ShowDsoConnectReport(const DsoConnectReportEntry* entries, int count) {
  for (int i = 0; i < count; ++i)
    DsoCommandLog::Instance().LogNote("legacy", QString("connect report: %1 status=0x%2 search=%3")
                                                    .arg(QString::fromLatin1(entries[i].resource))
                                                    .arg(static_cast<uint32_t>(entries[i].status), 0, 16)
                                                    .arg(entries[i].fromSearch));
  if (g_viewer) g_viewer(entries, count);
}
