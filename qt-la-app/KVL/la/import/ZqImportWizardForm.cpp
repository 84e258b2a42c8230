#include "la/import/ZqImportWizardForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ZqImportWizardDlg", text); }

template <typename T>
T* Make(QWidget* parent, const char* name, const char* text = nullptr) {
  T* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLabel, T>) {
    if (text) w->setText(Tr(text));
  }
  if constexpr (std::is_base_of_v<QGroupBox, T>) {
    if (text) w->setTitle(Tr(text));
  }
  return w;
}

QPushButton* CancelButton(QWidget* parent, const char* name) {
  auto* b = Make<QPushButton>(parent, name, "Cancel");
  b->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")));
  b->setMinimumSize(93, 31);
  return b;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchFirst = false) {
  auto* row = new QHBoxLayout;
  if (stretchFirst) row->addStretch();
  for (QWidget* w : widgets) row->addWidget(w);
  return row;
}

QTableView* Preview(QWidget* parent, const char* name) {
  auto* view = Make<QTableView>(parent, name);
  view->verticalHeader()->hide();
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return view;
}

}  // namespace

void ZqImportWizardForm::Setup(QDialog* dialog) {
  dialog->resize(1157, 518);
  auto* top = new QVBoxLayout(dialog);
  top->setContentsMargins(5, 5, 5, 5);
  stPageWidget = Make<QStackedWidget>(dialog, "stPageWidget");
  stPageWidget->setFont(QFont(QStringLiteral("Arial")));
  top->addWidget(stPageWidget);

  // Page 0.
  page = Make<QWidget>(stPageWidget, "page");
  label_2 = Make<QLabel>(page, "label_2", "File Format");
  label = Make<QLabel>(page, "label", "Select a file format");
  ltFileFormat = Make<QListWidget>(page, "ltFileFormat");
  label_3 = Make<QLabel>(page, "label_3", "Select File");
  label_4 = Make<QLabel>(page, "label_4", "Enter a file name or browse");
  cbFileName = Make<QComboBox>(page, "cbFileName");
  cbFileName->setEditable(true);
  cbFileName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bnBrowse = Make<QPushButton>(page, "bnBrowse");
  bnBrowse->setIcon(QIcon(QStringLiteral(":/icon/res/FileBrowse32.png")));
  bnNext = Make<QPushButton>(page, "bnNext", "Next");
  bnCancel = CancelButton(page, "bnCancel");
  {
    auto* l = new QVBoxLayout(page);
    l->addWidget(label_2);
    l->addWidget(label);
    l->addWidget(ltFileFormat);
    l->addWidget(label_3);
    l->addWidget(label_4);
    l->addLayout(Row({cbFileName, bnBrowse}));
    l->addLayout(Row({bnNext, bnCancel}, true));
  }
  stPageWidget->addWidget(page);

  // Page 1.
  page_2 = Make<QWidget>(stPageWidget, "page_2");
  label_5 = Make<QLabel>(page_2, "label_5", "Channel List");
  tbDsoImportView = Make<QTableView>(page_2, "tbDsoImportView");
  tbDsoImportView->verticalHeader()->hide();
  tbDsoImportView->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbDsoImportView->setSelectionMode(QAbstractItemView::SingleSelection);
  tbDsoImportView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bnAddDSO = Make<QPushButton>(page_2, "bnAddDSO", "Add New Data");
  bnDelDSO = Make<QPushButton>(page_2, "bnDelDSO", "Delete");
  bnChangeDSO = Make<QPushButton>(page_2, "bnChangeDSO", "Change Source");
  wdDsoImportSetting = Make<QWidget>(page_2, "wdDsoImportSetting");
  gbDataProcess = Make<QGroupBox>(wdDsoImportSetting, "gbDataProcess", "Data Process Settings");
  gbSeparator = Make<QGroupBox>(gbDataProcess, "gbSeparator", "Separate by");
  raComma = Make<QRadioButton>(gbSeparator, "raComma", "Comma");
  raSpace = Make<QRadioButton>(gbSeparator, "raSpace", "Space");
  raTab = Make<QRadioButton>(gbSeparator, "raTab", "Tab");
  raSemi = Make<QRadioButton>(gbSeparator, "raSemi", "Semicolon");
  raOtherSep = Make<QRadioButton>(gbSeparator, "raOtherSep", "Other: ");
  edOtherSep = Make<QLineEdit>(gbSeparator, "edOtherSep");
  edOtherSep->setMaximumWidth(50);
  {
    auto* l = new QGridLayout(gbSeparator);
    l->addWidget(raComma, 0, 0);
    l->addWidget(raSpace, 0, 1);
    l->addWidget(raTab, 0, 2);
    l->addWidget(raSemi, 1, 0);
    l->addWidget(raOtherSep, 1, 1);
    l->addWidget(edOtherSep, 1, 2);
  }
  label_6 = Make<QLabel>(gbDataProcess, "label_6", "Voltage Unit:");
  cbVoltUnit = Make<QComboBox>(gbDataProcess, "cbVoltUnit");
  wdInputSel = Make<QWidget>(gbDataProcess, "wdInputSel");
  raSingleEnd = Make<QRadioButton>(wdInputSel, "raSingleEnd", "Single End:");
  lbThreshold = Make<QLabel>(wdInputSel, "lbThreshold", "Threshold");
  lbThreshold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cbThreshold = Make<QComboBox>(wdInputSel, "cbThreshold");
  cbThreshold->setEditable(true);
  cbThreshold->setMaximumWidth(100);
  raDiff_A = Make<QRadioButton>(wdInputSel, "raDiff_A", "Differential: Data+");
  raDiff_B = Make<QRadioButton>(wdInputSel, "raDiff_B", "Differential: Data-");
  {
    auto* l = new QGridLayout(wdInputSel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(raSingleEnd, 0, 0);
    l->addWidget(lbThreshold, 0, 1);
    l->addWidget(cbThreshold, 0, 2);
    l->addWidget(raDiff_A, 1, 0);
    l->addWidget(raDiff_B, 1, 1, 1, 2);
  }
  label_7 = Make<QLabel>(gbDataProcess, "label_7", "Data start from row");
  edRow = Make<QLineEdit>(gbDataProcess, "edRow");
  label_8 = Make<QLabel>(gbDataProcess, "label_8", "to file end.");
  label_9 = Make<QLabel>(gbDataProcess, "label_9", "Get data from column");
  edCol = Make<QLineEdit>(gbDataProcess, "edCol");
  {
    auto* l = new QVBoxLayout(gbDataProcess);
    l->addWidget(gbSeparator);
    l->addLayout(Row({label_6, cbVoltUnit}));
    l->addWidget(wdInputSel);
    l->addLayout(Row({label_7, edRow, label_8}));
    l->addLayout(Row({label_9, edCol}));
  }
  gbSampleItv = Make<QGroupBox>(wdDsoImportSetting, "gbSampleItv", "Sampling Interval Settings");
  raSRRefer = Make<QRadioButton>(gbSampleItv, "raSRRefer", "Refering: Row");
  edSR_Row = Make<QLineEdit>(gbSampleItv, "edSR_Row");
  label_10 = Make<QLabel>(gbSampleItv, "label_10", ", Column");
  edSR_Col = Make<QLineEdit>(gbSampleItv, "edSR_Col");
  raSRManual = Make<QRadioButton>(gbSampleItv, "raSRManual", "Sampling Rate = ");
  edSampleRate = Make<QLineEdit>(gbSampleItv, "edSampleRate");
  edSampleRate->setMaximumWidth(75);
  bnSR_Unit = Make<QPushButton>(gbSampleItv, "bnSR_Unit", "GHz");
  {
    auto* l = new QGridLayout(gbSampleItv);
    l->addWidget(raSRRefer, 0, 0);
    l->addWidget(edSR_Row, 0, 1);
    l->addWidget(label_10, 0, 2);
    l->addWidget(edSR_Col, 0, 3);
    l->addWidget(raSRManual, 1, 0);
    l->addWidget(edSampleRate, 1, 1);
    l->addWidget(bnSR_Unit, 1, 2);
  }
  gbTrigPos = Make<QGroupBox>(wdDsoImportSetting, "gbTrigPos", "Trigger Position Settings");
  raTrigRefer = Make<QRadioButton>(gbTrigPos, "raTrigRefer", "Refering: Row");
  edTR_Row = Make<QLineEdit>(gbTrigPos, "edTR_Row");
  label_11 = Make<QLabel>(gbTrigPos, "label_11", ", Column");
  edTR_Col = Make<QLineEdit>(gbTrigPos, "edTR_Col");
  raTrigManual = Make<QRadioButton>(gbTrigPos, "raTrigManual", "Trigger Position =");
  edTrigPos = Make<QLineEdit>(gbTrigPos, "edTrigPos");
  {
    auto* l = new QGridLayout(gbTrigPos);
    l->addWidget(raTrigRefer, 0, 0);
    l->addWidget(edTR_Row, 0, 1);
    l->addWidget(label_11, 0, 2);
    l->addWidget(edTR_Col, 0, 3);
    l->addWidget(raTrigManual, 1, 0);
    l->addWidget(edTrigPos, 1, 1);
  }
  label_12 = Make<QLabel>(wdDsoImportSetting, "label_12", "File Preview");
  tbPreview = Preview(wdDsoImportSetting, "tbPreview");
  bnApply = Make<QPushButton>(wdDsoImportSetting, "bnApply", "Apply current settings to all channels");
  {
    auto* l = new QGridLayout(wdDsoImportSetting);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(gbDataProcess, 0, 0, 2, 1);
    l->addWidget(gbSampleItv, 0, 1);
    l->addWidget(gbTrigPos, 1, 1);
    l->addWidget(label_12, 0, 2);
    l->addWidget(tbPreview, 1, 2);
    l->addWidget(bnApply, 2, 0);
  }
  bnPrevious = Make<QPushButton>(page_2, "bnPrevious", "Previous");
  bnOK = Make<QPushButton>(page_2, "bnOK", "Process");
  bnCancel_2 = CancelButton(page_2, "bnCancel_2");
  {
    auto* l = new QVBoxLayout(page_2);
    l->addWidget(label_5);
    auto* list = new QHBoxLayout;
    list->addWidget(tbDsoImportView, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bnAddDSO);
    buttons->addWidget(bnDelDSO);
    buttons->addWidget(bnChangeDSO);
    buttons->addStretch();
    list->addLayout(buttons);
    l->addLayout(list);
    l->addWidget(wdDsoImportSetting);
    l->addLayout(Row({bnPrevious, bnOK, bnCancel_2}, true));
  }
  stPageWidget->addWidget(page_2);

  // Page 2.
  page_3 = Make<QWidget>(stPageWidget, "page_3");
  gbSeparator_2 = Make<QGroupBox>(page_3, "gbSeparator_2", "Separate by");
  raComma_2 = Make<QRadioButton>(gbSeparator_2, "raComma_2", "Comma");
  raSpace_2 = Make<QRadioButton>(gbSeparator_2, "raSpace_2", "Space");
  raTab_2 = Make<QRadioButton>(gbSeparator_2, "raTab_2", "Tab");
  raSemi_2 = Make<QRadioButton>(gbSeparator_2, "raSemi_2", "Semicolon");
  raOtherSep_2 = Make<QRadioButton>(gbSeparator_2, "raOtherSep_2", "Other: ");
  edOtherSep_2 = Make<QLineEdit>(gbSeparator_2, "edOtherSep_2");
  edOtherSep_2->setMaximumWidth(50);
  {
    auto* l = new QHBoxLayout(gbSeparator_2);
    for (QWidget* w : {static_cast<QWidget*>(raComma_2), static_cast<QWidget*>(raSpace_2),
                       static_cast<QWidget*>(raTab_2), static_cast<QWidget*>(raSemi_2),
                       static_cast<QWidget*>(raOtherSep_2), static_cast<QWidget*>(edOtherSep_2)})
      l->addWidget(w);
  }
  gbSampleItv_2 = Make<QGroupBox>(page_3, "gbSampleItv_2", "Sampling Interval Settings");
  raSRRefer_2 = Make<QRadioButton>(gbSampleItv_2, "raSRRefer_2", "Refering: Column");
  spRefColumn = Make<QSpinBox>(gbSampleItv_2, "spRefColumn");
  spRefColumn->setRange(1, 99);
  raSRManual_2 = Make<QRadioButton>(gbSampleItv_2, "raSRManual_2", "Sampling Rate = ");
  edSampleRate_2 = Make<QLineEdit>(gbSampleItv_2, "edSampleRate_2");
  edSampleRate_2->setMaximumWidth(75);
  bnSR_Unit_2 = Make<QPushButton>(gbSampleItv_2, "bnSR_Unit_2", "GHz");
  {
    auto* l = new QHBoxLayout(gbSampleItv_2);
    l->addWidget(raSRRefer_2);
    l->addWidget(spRefColumn);
    l->addSpacing(20);
    l->addWidget(raSRManual_2);
    l->addWidget(edSampleRate_2);
    l->addWidget(bnSR_Unit_2);
    l->addStretch();
  }
  label_16 = Make<QLabel>(page_3, "label_16", "Data start from row");
  spStartRow = Make<QSpinBox>(page_3, "spStartRow");
  spStartRow->setRange(1, 99);
  label_17 = Make<QLabel>(page_3, "label_17", "to file end.");
  label_14 = Make<QLabel>(page_3, "label_14", "File Preview");
  tbPreview_2 = Preview(page_3, "tbPreview_2");
  bnPrevious_2 = Make<QPushButton>(page_3, "bnPrevious_2", "Previous");
  bnOK_2 = Make<QPushButton>(page_3, "bnOK_2", "Process");
  bnCancel_3 = CancelButton(page_3, "bnCancel_3");
  {
    auto* l = new QVBoxLayout(page_3);
    l->addWidget(gbSeparator_2);
    l->addWidget(gbSampleItv_2);
    auto* start = Row({label_16, spStartRow, label_17});
    start->addStretch();
    l->addLayout(start);
    l->addWidget(label_14);
    l->addWidget(tbPreview_2);
    l->addLayout(Row({bnPrevious_2, bnOK_2, bnCancel_3}, true));
  }
  stPageWidget->addWidget(page_3);
}
