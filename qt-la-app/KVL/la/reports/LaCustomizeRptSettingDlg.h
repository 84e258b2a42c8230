#pragma once

#include "la/reports/CustRptColumn.h"
#include "la/waveform/CHINFO.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class WaveformArea;

// The choice of the customized report's columns: labels and the columns of
// each decoder's report, ticked in a tree, with a preview of the header.
class LaCustomizeRptSettingDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kLabelRole = Qt::UserRole + 1;    // 257
  static constexpr int kDecoderRole = Qt::UserRole + 2;  // 258
  static constexpr int kKindRole = Qt::UserRole + 3;     // 259: 1 label item, 0 decoder group

  LaCustomizeRptSettingDlg(WaveformArea* area, QWidget* parent = nullptr);

  void ApplySelection(const QList<CustRptColumn>& records);
  QList<CustRptColumn> GetSelection() const;
  // A label's name and its decoder field as the records keep them.
  static QString LabelName(const CHINFO& label);
  static QByteArray DecoderField(const CHINFO& label);
  // The report columns of a decoder row; empty when none can be found.
  static QStringList DecoderColumns(WaveformArea* area, int row);

  QTreeWidget* twSetup = nullptr;
  QTableView* tbPreview = nullptr;
  QLabel* lbColumnUsed = nullptr;
  QPushButton* bnOK = nullptr;
  QPushButton* bnCancel = nullptr;

 public slots:
  void on_bnOK_clicked() { accept(); }
  void on_bnCancel_clicked() { reject(); }
  void on_UpdateRootCheckStatus();
  void on_UpdateSelection();
  void on_TreeItemChanged(QTreeWidgetItem* pItem, int iCol);

 private:
  void FillColumnTree();
  void RecomputeGroups();

  WaveformArea* area_ = nullptr;
  QStandardItemModel* preview_ = nullptr;
};
