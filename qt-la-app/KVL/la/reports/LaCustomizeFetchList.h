#pragma once

#include <QList>

#include "la/reports/CustRptColumn.h"

// The items a customized report can combine, as the page keeps them between
// the remote fetch commands: every column the settings dialog would list,
// each with its place in the selection (order, -1 when not chosen).
struct LaCustomizeFetchList {
  QList<CustRptColumn> entries;
  int selected = 0;  // items chosen since the list was made or cleared
};
