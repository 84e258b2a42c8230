#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>

class QDialog;

// The controls of the import wizard's three pages, built in code and named
// as the wizard's slots and the tests find them.
struct ZqImportWizardForm {
  void Setup(QDialog* dialog);

  QStackedWidget* stPageWidget = nullptr;
  // Page 0: format and file.
  QWidget* page = nullptr;
  QLabel *label_2 = nullptr, *label = nullptr, *label_3 = nullptr, *label_4 = nullptr;
  QListWidget* ltFileFormat = nullptr;
  QComboBox* cbFileName = nullptr;
  QPushButton *bnBrowse = nullptr, *bnNext = nullptr, *bnCancel = nullptr;
  // Page 1: oscilloscope text files.
  QWidget* page_2 = nullptr;
  QLabel* label_5 = nullptr;
  QTableView* tbDsoImportView = nullptr;
  QPushButton *bnAddDSO = nullptr, *bnDelDSO = nullptr, *bnChangeDSO = nullptr;
  QWidget* wdDsoImportSetting = nullptr;
  QGroupBox *gbDataProcess = nullptr, *gbSeparator = nullptr, *gbSampleItv = nullptr, *gbTrigPos = nullptr;
  QRadioButton *raComma = nullptr, *raSpace = nullptr, *raTab = nullptr, *raSemi = nullptr,
               *raOtherSep = nullptr;
  QLineEdit* edOtherSep = nullptr;
  QLabel* label_6 = nullptr;
  QComboBox* cbVoltUnit = nullptr;
  QWidget* wdInputSel = nullptr;
  QRadioButton *raSingleEnd = nullptr, *raDiff_A = nullptr, *raDiff_B = nullptr;
  QLabel* lbThreshold = nullptr;
  QComboBox* cbThreshold = nullptr;
  QLabel *label_7 = nullptr, *label_8 = nullptr, *label_9 = nullptr;
  QLineEdit *edRow = nullptr, *edCol = nullptr;
  QRadioButton *raSRRefer = nullptr, *raSRManual = nullptr;
  QLineEdit *edSR_Row = nullptr, *edSR_Col = nullptr, *edSampleRate = nullptr;
  QLabel* label_10 = nullptr;
  QPushButton* bnSR_Unit = nullptr;
  QRadioButton *raTrigRefer = nullptr, *raTrigManual = nullptr;
  QLineEdit *edTR_Row = nullptr, *edTR_Col = nullptr, *edTrigPos = nullptr;
  QLabel *label_11 = nullptr, *label_12 = nullptr;
  QTableView* tbPreview = nullptr;
  QPushButton *bnApply = nullptr, *bnPrevious = nullptr, *bnOK = nullptr, *bnCancel_2 = nullptr;
  // Page 2: separated digital text.
  QWidget* page_3 = nullptr;
  QGroupBox *gbSeparator_2 = nullptr, *gbSampleItv_2 = nullptr;
  QRadioButton *raComma_2 = nullptr, *raSpace_2 = nullptr, *raTab_2 = nullptr, *raSemi_2 = nullptr,
               *raOtherSep_2 = nullptr;
  QLineEdit* edOtherSep_2 = nullptr;
  QRadioButton *raSRRefer_2 = nullptr, *raSRManual_2 = nullptr;
  QSpinBox* spRefColumn = nullptr;
  QLineEdit* edSampleRate_2 = nullptr;
  QPushButton* bnSR_Unit_2 = nullptr;
  QLabel *label_16 = nullptr, *label_17 = nullptr, *label_14 = nullptr;
  QSpinBox* spStartRow = nullptr;
  QTableView* tbPreview_2 = nullptr;
  QPushButton *bnPrevious_2 = nullptr, *bnOK_2 = nullptr, *bnCancel_3 = nullptr;
};
