#include "ethernet/window/EthRptTreeFilter.h"

#include <QTreeWidgetItem>

bool FilterTreeItem(QTreeWidgetItem* item, const QString& text) {
  bool child_visible = false;
  for (int i = 0; i < item->childCount(); ++i)
    child_visible = FilterTreeItem(item->child(i), text) || child_visible;
  bool visible = text.isEmpty() || child_visible;
  for (int c = 0; !visible && c < item->columnCount(); ++c)
    visible = item->text(c).contains(text, Qt::CaseInsensitive);
  item->setHidden(!visible);
  return visible;
}

QString CsvField(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}
