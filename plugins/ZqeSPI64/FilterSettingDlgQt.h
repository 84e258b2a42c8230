#pragma once

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "eSPIAddressFilter.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTreeView;

// Edits one address filter of the eSPI decoder: at most ten conditions
// (a command or cycle type with an address comparison) and the match
// option, kept in the filter's own file under the host's base folder.
class FilterSettingDlgQt : public QDialog {
  Q_OBJECT

 public:
  FilterSettingDlgQt(int number, const QStringList& commands, int count, const QString& protocol,
                     QWidget* parent = nullptr);

  // False when no folder could be formed; the dialog then closes at once.
  bool HasFolder() const { return !path_.empty(); }
  const std::vector<espi::eSPIFilterRecord>& Records() const { return records_; }
  const std::string& Path() const { return path_; }

 public slots:
  void OnBnClickedBnAdd();
  void OnBnClickedOk();
  void OnBnClickedCancel();
  void OnCbnSelchangeCbAddrrange(int iSel);
  void OnBnClickedBnDelete();
  void on_tvList_clicked(const QModelIndex& index);

 private:
  void BuildForm();
  void Load();
  void ResetInputs();
  void AddListRow(const espi::eSPIFilterRecord& record);

  QStringList commands_;
  int number_;
  std::string path_;
  std::vector<espi::eSPIFilterRecord> records_;
  QStandardItemModel* model_ = nullptr;

  QComboBox* cbOpcode_ = nullptr;
  QComboBox* cbAddrRange_ = nullptr;
  QLabel* lbAddr1_ = nullptr;
  QLabel* lbAddr2_ = nullptr;
  QLineEdit* edAddr1_ = nullptr;
  QLineEdit* edAddr2_ = nullptr;
  QPushButton* bnAdd_ = nullptr;
  QPushButton* bnDel_ = nullptr;
  QTreeView* tvList_ = nullptr;
  QRadioButton* raShow_ = nullptr;
  QRadioButton* raHide_ = nullptr;
};
