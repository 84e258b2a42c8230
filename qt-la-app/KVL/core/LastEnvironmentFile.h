#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// LastEnvironment.zqr in the working directory: the page files to reopen at
// the next start ("ENV_PAGE_COUNT", "ENV_PAGE_%1") and the crash guard
// "Bad_File", the index of the page being loaded at start (-1 when none).
class LastEnvironmentFile {
 public:
  // The page of the current tab is saved for the next start under this name.
  static QString Tab0Path();
  static QString Path();

  // The close handling: with no page open the file keeps the list of an
  // earlier close. Otherwise only the page whose index is currentTabIndex is
  // saved, by savePage, to Tab0Path(); the list holds it when the save
  // succeeded, else it is empty. False when the file cannot be opened.
  static bool SaveLastPages(int openedPageCount, int currentTabIndex,
                            const std::function<bool(int pageIndex, const QString& path)>& savePage);

  // Listed paths, in order; empty when the file cannot be opened.
  static QStringList PagePaths();
  // The path of the next listed page file that still exists, starting at
  // *nextIndex, which moves past it; empty once the list is used up.
  static QString TakeNextPage(int* nextIndex);

  static void SetBadFile(int index);
  static int BadFile();
};
