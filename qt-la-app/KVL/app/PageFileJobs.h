#pragma once

#include <QString>
#include <atomic>

struct PageFileHeader;
class VirtualSubWindow;

// The three ways a page is framed with the page-file header and stored.
// Each writes beside the target and replaces it only when the whole file,
// size patch included, was written: a failed or cancelled save leaves the
// previous file as it was. They run on the file job's worker thread.
namespace PageFileJobs {

// The header facts of a page; forcedKind 0 keeps the page's own kind.
PageFileHeader HeaderOfPage(const VirtualSubWindow& page, int forcedKind);

// The complete page (settings and captured data).
bool SavePageFile(VirtualSubWindow* page, const QString& path, std::atomic<bool>* forceStop);
// The page's settings only; the page then stands for this file.
bool SavePageSettingsFile(VirtualSubWindow* page, const QString& path);
// The captured data between the two range marks. A cancelled save keeps
// the part written only when the page's keep-partial flag is set; the
// result is false either way.
bool SavePageFileRange(VirtualSubWindow* page, const QString& path, int rangeStart, int rangeEnd);

}  // namespace PageFileJobs
