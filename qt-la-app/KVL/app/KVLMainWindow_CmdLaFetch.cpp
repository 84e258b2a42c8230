// Remote commands that choose, label by label and column by column, what a
// customized report of the current LA page combines.
#include <QSet>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/LaCustomizeFetchList.h"

namespace {
constexpr int kNoFetchList = 1029;

LaCustomizeFetchList* FetchListOf(KVLMainWindow* window) {
  LaSubWindow* page = RemoteLaPage(window);
  return page ? page->FetchList() : nullptr;
}
}  // namespace

int KVLMainWindow::CmdLaCustomizedreportFetchPrepare(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  page->PrepareFetchList();
  return 0;
}

int KVLMainWindow::CmdLaCustomizedreportFetchLabellistQuery(const QStringList&, QString& strOut) {
  const LaCustomizeFetchList* list = FetchListOf(this);
  if (!list) return kNoFetchList;
  QStringList labels;
  for (const CustRptColumn& e : list->entries)
    if (!labels.contains(e.LabelName())) labels << e.LabelName();
  strOut = labels.join(',');
  return 1;
}

int KVLMainWindow::CmdLaCustomizedreportFetchColumnlistQuery(const QStringList& iaPara, QString& strOut) {
  const LaCustomizeFetchList* list = FetchListOf(this);
  if (!list) return kNoFetchList;
  if (iaPara.isEmpty()) return 1015;
  bool noColumns = false;
  QStringList columns;
  for (const CustRptColumn& e : list->entries) {
    if (e.LabelName() != iaPara.first()) continue;
    if (e.kind == CustRptColumn::kLabelColumn)
      noColumns = true;
    else
      columns << e.ColumnName();
  }
  if (noColumns && columns.isEmpty()) return 1033;
  strOut = columns.join(',');
  return 1;
}

int KVLMainWindow::CmdLaCustomizedreportFetchClearselect(const QStringList&, QString&) {
  LaCustomizeFetchList* list = FetchListOf(this);
  if (!list) return kNoFetchList;
  for (CustRptColumn& e : list->entries) e.order = -1;
  list->selected = 0;
  return 0;
}

int KVLMainWindow::CmdLaCustomizedreportFetchSelect(const QStringList& iaPara, QString&) {
  LaCustomizeFetchList* list = FetchListOf(this);
  if (!list) return kNoFetchList;
  if (iaPara.isEmpty()) return 1015;
  // Items are taken in order; those before a refused one stay selected.
  for (const QString& item : iaPara) {
    if (item.isEmpty()) return 1015;
    CustRptColumn* found = nullptr;
    const int colon = item.indexOf(':');
    if (colon >= 0) {
      const QString label = item.left(colon);
      const QString column = item.mid(colon + 1);
      if (label.isEmpty() || column.isEmpty()) return 1030;
      for (CustRptColumn& e : list->entries)
        if (!found && e.LabelName() == label && e.ColumnName() == column) found = &e;
    } else {
      for (CustRptColumn& e : list->entries)
        if (!found && e.LabelName() == item) found = &e;
    }
    if (!found) return 1031;
    if (found->order != -1) return 1032;
    found->order = list->selected++;
  }
  return 0;
}
