// The Protocol Hierarchy and Expert Information pages: trees rebuilt from
// the results on every refresh.

#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportForm.h"

#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

#include <map>

namespace {

struct Sums {
  int64_t packets = 0;
  int64_t bytes = 0;
};

}  // namespace

void EthernetReportDlg::FillProtocolHierarchy() {
  QTreeWidget* tree = m_ui->m_pProtoTree;
  tree->setUpdatesEnabled(false);
  tree->clear();
  const QChar separator = HierarchyPathSeparator();
  Sums top;
  QHash<QString, Sums> children;
  for (auto it = m_results.protocol_hierarchy.constBegin(); it != m_results.protocol_hierarchy.constEnd();
       ++it) {
    const int cut = it.key().lastIndexOf(separator);
    Sums& sums = cut < 0 ? top : children[it.key().left(cut)];
    sums.packets += it.value().packets;
    sums.bytes += it.value().bytes;
  }
  const double span = double(uint64_t(m_results.last_time_ps) - uint64_t(m_results.first_time_ps)) / 1e12;
  const auto rate = [span](int64_t bytes) {
    return span > 0 ? QString::number(double(bytes) * 8.0 / span, 'f', 0) : QString();
  };
  QHash<QString, QTreeWidgetItem*> items;
  for (auto it = m_results.protocol_hierarchy.constBegin(); it != m_results.protocol_hierarchy.constEnd();
       ++it) {
    const QString& key = it.key();
    const int cut = key.lastIndexOf(separator);
    QTreeWidgetItem* parent = cut < 0 ? nullptr : items.value(key.left(cut));
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    items.insert(key, item);
    const int64_t packets = it.value().packets, bytes = it.value().bytes;
    const Sums below = children.value(key);
    int64_t end_packets = packets - below.packets, end_bytes = bytes - below.bytes;
    if (end_packets < 1) end_packets = 0;
    if (end_bytes < 1) end_bytes = 0;
    item->setText(0, cut < 0 ? key : key.mid(cut + 1));
    item->setText(1,
                  top.packets ? QString::number(double(packets) * 100.0 / top.packets, 'f', 1) : QString());
    item->setText(2, QString::number(packets));
    item->setText(3, top.bytes ? QString::number(double(bytes) * 100.0 / top.bytes, 'f', 1) : QString());
    item->setText(4, QString::number(bytes));
    item->setText(5, rate(bytes));
    item->setText(6, QString::number(end_packets));
    item->setText(7, QString::number(end_bytes));
    item->setText(8, rate(end_bytes));
    item->setData(0, Qt::UserRole + 2, it.value().first_row);
    for (int c = 1; c < 9; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  tree->expandAll();
  for (int c = 0; c < tree->columnCount(); ++c) tree->resizeColumnToContents(c);
  tree->setUpdatesEnabled(true);
}

void EthernetReportDlg::FillExpertTree() {
  QTreeWidget* tree = m_ui->m_pExpertTree;
  tree->setUpdatesEnabled(false);
  tree->clear();
  const struct {
    const char* severity;
    const char* icon;
  } severities[] = {{"Error", ":/icon/res/XWT_Close_Red.png"},
                    {"Warning", ":/icon/res/Warning.png"},
                    {"Info", ":/icon/res/XWT_Question.png"}};
  for (const auto& s : severities) {
    const QString severity = QString::fromLatin1(s.severity);
    std::map<QString, QVector<const EthExpertItem*>> groups;
    int count = 0;
    for (const EthExpertItem& item : m_results.expert_items) {
      if (item.severity != severity) continue;
      groups[item.group].append(&item);
      ++count;
    }
    if (count == 0) continue;
    auto* top = new QTreeWidgetItem(tree);
    top->setText(0, SeverityDisplayText(severity));
    top->setIcon(0, QIcon(QString::fromLatin1(s.icon)));
    top->setText(3, QString::number(count));
    for (int c = 0; c < tree->columnCount(); ++c) top->setBackground(c, SeverityBackground(severity));
    QFont bold = tree->font();
    bold.setWeight(75);
    top->setFont(0, bold);
    for (const auto& group : groups) {
      auto* group_item = new QTreeWidgetItem(top);
      group_item->setText(0, group.first);
      group_item->setText(1, group.first);
      group_item->setText(3, QString::number(group.second.size()));
      for (const EthExpertItem* item : group.second) {
        auto* leaf = new QTreeWidgetItem(group_item);
        leaf->setText(0, item->summary);
        leaf->setText(1, item->group);
        if (item->row >= 1) leaf->setText(2, QString::number(item->row));
        leaf->setToolTip(0, item->subject + QStringLiteral(": ") + item->summary);
        leaf->setData(0, Qt::UserRole + 2, item->row);
      }
    }
    top->setExpanded(true);
  }
  for (int c = 1; c < 4; ++c) tree->resizeColumnToContents(c);
  if (tree->columnWidth(0) < 400) tree->setColumnWidth(0, 400);
  tree->setUpdatesEnabled(true);
}
