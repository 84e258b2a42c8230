#pragma once

#include <QDialog>

#include "dso/link/DsoConnectReportEntry.h"

class QStandardItemModel;
class QTableView;
class QVBoxLayout;

// What a legacy VISA driver tried while it failed to connect: for every
// resource the VISA calls it made and what they returned, one call a row.
class cStackConnectReportDlg : public QDialog {
  Q_OBJECT

 public:
  cStackConnectReportDlg(const DsoConnectReportEntry* entries, int count, QWidget* parent = nullptr);
  ~cStackConnectReportDlg() override;

  QTableView* tableView() const { return tableView_; }
  QStandardItemModel* model() const { return model_; }

  // Shows a report modally with its title; the viewer the drivers call.
  static void Show(const DsoConnectReportEntry* entries, int count);

 private:
  void fill(const DsoConnectReportEntry* entries, int count);

  QVBoxLayout* verticalLayout_ = nullptr;
  QTableView* tableView_ = nullptr;
  QStandardItemModel* model_ = nullptr;
};
