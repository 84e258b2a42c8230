#pragma once

#include "ethernet/window/EthRptColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <functional>
#include <memory>

// The one table model behind every table of the Ethernet report window. It
// holds no rows: the window supplies the row count, one cell function per
// column and a few row functions, all of which read its current results
// whenever the view asks, so new results need only a model reset.
class EthernetReportTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The issue flag of a row, for the proxy's "Issues only".
  static constexpr int kIssueRole = Qt::UserRole + 1;

  explicit EthernetReportTableModel(QObject* parent = nullptr);
  ~EthernetReportTableModel() override;

  void AddColumn(const QString& header, std::function<EthRptCell(int)> cell, bool right_aligned);
  void SetRowCountFunction(std::function<int()> function);
  void SetIssuePredicate(std::function<bool(int)> function);
  void SetPacketOfRowFunction(std::function<int(int)> function);
  void SetBackgroundFunction(std::function<QColor(int)> function);
  void SetForegroundFunction(std::function<QColor(int)> function);
  // Begin and end of a reset: the views ask the functions again.
  void Reset();

  // The frame a row refers to; 0 without a packet-of-row function.
  int PacketOfRow(int row) const;
  const EthRptColumn* Column(int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<EthRptColumn*> columns_;
  std::function<int()> row_count_;
  std::function<bool(int)> is_issue_;
  std::function<int(int)> packet_of_row_;
  std::function<QColor(int)> background_;
  std::function<QColor(int)> foreground_;
};
