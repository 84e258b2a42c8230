#pragma once

#include "ethernet/window/EthRptCell.h"

#include <QString>

#include <functional>

// One column of a report table: its header and the function that builds
// the cell of a source row from the window's current results.
struct EthRptColumn {
  QString header;
  std::function<EthRptCell(int)> cell;
  bool right_aligned = false;

  EthRptCell Cell(int row) const { return cell ? cell(row) : EthRptCell(); }
};
