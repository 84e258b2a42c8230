#pragma once

#include <QString>

class QTreeWidgetItem;

// Shows the item when the text is empty, occurs in one of its columns
// (ignoring case) or stays visible in a descendant; hides it otherwise.
// Every child is filtered too. Returns whether the item stays visible.
bool FilterTreeItem(QTreeWidgetItem* item, const QString& text);
// The text as one CSV field: quotes doubled, enclosed in quotes.
QString CsvField(const QString& text);
