#pragma once

class QTableView;
class EthernetReportTableModel;
class EthernetReportFilterProxy;

// One table of the report window: the form's view, its model and its proxy.
struct EthRptViewEntry {
  QTableView* view = nullptr;
  EthernetReportTableModel* model = nullptr;
  EthernetReportFilterProxy* proxy = nullptr;
};
