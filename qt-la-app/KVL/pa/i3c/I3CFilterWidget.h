#pragma once

#include "pa/framework/cCommonFilterDlg.h"
#include "pa/i3c/cI3CFilter.h"

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class I3CFilterSettingDlg;

// The I3C filter panel of a report view: up to eight conditions on packet
// type and CCC, and whether the matching rows are hidden or shown.
class I3CFilterWidget : public cCommonFilterDlg {
  Q_OBJECT

 public:
  explicit I3CFilterWidget(cI3CFilter* filter);

  QRadioButton* raHide;
  QLabel* label;
  QTableView* tbCondition;
  QRadioButton* raShow;
  QPushButton* bnAddCondition;
  QPushButton* bnDelete;
  QStandardItemModel* model;

  // How the condition dialog runs (tests answer it without a modal loop).
  std::function<int(I3CFilterSettingDlg&)> runDialog;

  qint32 ConditionCount() const;

 public slots:
  void FilterApply() override;
  void FilterClear() override;
  void FilterUpdate2UI() override;
  void on_bnAddCondition_clicked();
  void on_bnDelete_clicked();

 private:
  void Refill();
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

  cI3CFilter* filter_;
  quint8 work_[cI3CFilter::kRecordBytes] = {};
};
