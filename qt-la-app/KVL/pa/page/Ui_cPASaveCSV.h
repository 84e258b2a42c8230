#pragma once

#include <QCoreApplication>

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The widgets of the "Save to TXT/CSV" dialog, named as the dialog's slots
// expect them.
class Ui_cPASaveCSV {
 public:
  QGroupBox* FileSaveGroup = nullptr;
  QLabel* lbSaveType = nullptr;
  QComboBox* cbFileType = nullptr;
  QLabel* label = nullptr;
  QLabel* m_txtTotalLines = nullptr;
  QGroupBox* gbNormal = nullptr;
  QRadioButton* m_rbSaveAll = nullptr;
  QRadioButton* m_rbSaveSplit = nullptr;
  QLineEdit* m_edSaveSplit_Lines = nullptr;
  QLabel* label_2 = nullptr;
  QRadioButton* m_rbSaveRange = nullptr;
  QGroupBox* m_gbRangeSel = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* m_edRowFrom = nullptr;
  QComboBox* m_cbRangeFrom = nullptr;
  QLabel* label_4 = nullptr;
  QLineEdit* m_edRowTo = nullptr;
  QComboBox* m_cbRangeTo = nullptr;
  QGroupBox* m_gbColSelect = nullptr;
  QLabel* label_7 = nullptr;
  QLineEdit* m_edColFrom = nullptr;
  QLabel* label_9 = nullptr;
  QLineEdit* m_edColTo = nullptr;
  QCheckBox* m_cbAdvReport = nullptr;
  QCheckBox* ckIncludeRowNum = nullptr;
  QCheckBox* ckIncTimestamp = nullptr;
  QCheckBox* ckSaveTime_s = nullptr;
  QCheckBox* ckSaveDuration_s = nullptr;
  QCheckBox* ckIncludeTimeUnit = nullptr;
  QCheckBox* m_cbSeparateTS = nullptr;
  QCheckBox* m_ckLimitSize = nullptr;
  QSpinBox* m_spLimitSize = nullptr;
  QLabel* m_stLimitSize = nullptr;
  QGroupBox* groupBox = nullptr;
  QComboBox* cbSaveFileName = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  QFrame* line_3 = nullptr;
  QPushButton* bnOK = nullptr;
  QPushButton* bnCancel = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

 private:
  static QString Tr(const char* text) { return QCoreApplication::translate("cPASaveCSV", text); }
};
