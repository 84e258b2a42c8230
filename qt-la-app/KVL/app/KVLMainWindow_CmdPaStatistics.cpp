// Remote commands on the statistics tree of the current PA page: how many
// items there are, one item's values and the record numbers it counted.
#include <QStringList>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/page/PASubWindow.h"

namespace {

constexpr int kMaxRecordNumbers = 1000;

PASubWindow* RemotePaPage(KVLMainWindow* window) {
  return qobject_cast<PASubWindow*>(RemoteCurrentPage(window));
}

// The statistics tree of the page's protocol (its first report view); null
// when the protocol keeps none.
QList<PTC_STAT*>* StatisticsTree(PASubWindow* page) {
  PAProtocolContext* context = page->Context();
  return context && context->IsReady() ? context->GetStatItems(0) : nullptr;
}

// The item addressed by an index and an optional sub-index (-1: the item
// itself); null with the status code when there is none.
PTC_STAT* FindStatisticsItem(PASubWindow* page, const QStringList& parameters, int* code) {
  if (parameters.isEmpty()) {
    *code = 14;
    return nullptr;
  }
  bool ok = false;
  const int index = parameters.at(0).toInt(&ok, 10);
  bool subOk = true;
  const int sub = parameters.size() > 1 ? parameters.at(1).toInt(&subOk, 10) : -1;
  if (!ok || !subOk || index < 0 || sub < -1) {
    *code = 1015;
    return nullptr;
  }
  *code = 1014;
  QList<PTC_STAT*>* tree = StatisticsTree(page);
  if (!tree || index >= tree->size()) return nullptr;
  PTC_STAT* item = tree->at(index);
  if (sub >= 0) {
    if (!item->children || sub >= item->children->size()) return nullptr;
    item = item->children->at(sub);
  }
  *code = 0;
  return item;
}

int ChildCount(const PTC_STAT* item) { return item->children ? item->children->size() : 0; }

}  // namespace

int KVLMainWindow::CmdPaStatisticsCountQuery(const QStringList& iaPara, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) {
    const QList<PTC_STAT*>* tree = StatisticsTree(page);
    strOut = QString::number(tree ? tree->size() : 0);
    return 1;
  }
  int code = 0;
  const PTC_STAT* item = FindStatisticsItem(page, iaPara.mid(0, 1), &code);
  if (!item) return code;
  strOut = QString::number(ChildCount(item));
  return 1;
}

int KVLMainWindow::CmdPaStatisticsDataQuery(const QStringList& iaPara, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  int code = 0;
  const PTC_STAT* item = FindStatisticsItem(page, iaPara, &code);
  if (!item) return code;
  strOut = QString("%1,%2,%3,%4,%5,%6")
               .arg(item->value1)
               .arg(item->value2)
               .arg(item->code)
               .arg(ChildCount(item))
               .arg(item->values.size())
               .arg(QString::fromLatin1(item->name, int(qstrnlen(item->name, sizeof item->name))));
  return 1;
}

int KVLMainWindow::CmdPaStatisticsRecordQuery(const QStringList& iaPara, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  if (iaPara.size() < 2) return 14;
  int code = 0;
  const PTC_STAT* item = FindStatisticsItem(page, iaPara.mid(0, 2), &code);
  if (!item) return code;
  bool ok = true;
  const int start = iaPara.size() > 2 ? iaPara.at(2).toInt(&ok, 10) : 0;
  if (!ok || start < 0) return 1015;
  const int count = iaPara.size() > 3 ? iaPara.at(3).toInt(&ok, 10) : kMaxRecordNumbers;
  if (!ok || count < 0) return 1015;
  QStringList numbers;
  const int end = int(qMin<qint64>(qint64(start) + qMin(count, kMaxRecordNumbers), item->values.size()));
  for (int i = start; i < end; ++i) numbers << QString::number(item->values.at(i));
  strOut = numbers.join(',');
  return 1;
}
