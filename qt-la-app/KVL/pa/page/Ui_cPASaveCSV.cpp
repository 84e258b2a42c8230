#include "pa/page/Ui_cPASaveCSV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(10);
  return edit;
}

}  // namespace

void Ui_cPASaveCSV::setupUi(QDialog* dialog) {
  dialog->setObjectName("cPASaveCSV");
  dialog->resize(503, 1201);
  dialog->setFont(QFont(QStringLiteral("Arial"), 10));
  dialog->setWindowIcon(QIcon(":/icon/res/XWT_LA_SaveRpt.png"));
  auto* main = new QVBoxLayout(dialog);

  FileSaveGroup = Named(new QGroupBox(dialog), "FileSaveGroup");
  auto* typeRow = new QHBoxLayout(FileSaveGroup);
  lbSaveType = Named(new QLabel(FileSaveGroup), "lbSaveType");
  lbSaveType->setFont(QFont(QStringLiteral("Arial"), 9));
  cbFileType = Named(new QComboBox(FileSaveGroup), "cbFileType");
  cbFileType->addItem(QString());
  cbFileType->addItem(QString());
  typeRow->addWidget(lbSaveType);
  typeRow->addWidget(cbFileType, 1);
  main->addWidget(FileSaveGroup);

  auto* totalRow = new QHBoxLayout();
  label = Named(new QLabel(dialog), "label");
  m_txtTotalLines = Named(new QLabel(dialog), "m_txtTotalLines");
  totalRow->addWidget(label);
  totalRow->addWidget(m_txtTotalLines, 1);
  main->addLayout(totalRow);

  gbNormal = Named(new QGroupBox(dialog), "gbNormal");
  auto* normal = new QVBoxLayout(gbNormal);
  m_rbSaveAll = Named(new QRadioButton(gbNormal), "m_rbSaveAll");
  normal->addWidget(m_rbSaveAll);
  auto* splitRow = new QHBoxLayout();
  m_rbSaveSplit = Named(new QRadioButton(gbNormal), "m_rbSaveSplit");
  m_edSaveSplit_Lines = NumberEdit(gbNormal, "m_edSaveSplit_Lines");
  label_2 = Named(new QLabel(gbNormal), "label_2");
  splitRow->addWidget(m_rbSaveSplit);
  splitRow->addWidget(m_edSaveSplit_Lines);
  splitRow->addWidget(label_2);
  splitRow->addStretch();
  normal->addLayout(splitRow);
  m_rbSaveRange = Named(new QRadioButton(gbNormal), "m_rbSaveRange");
  normal->addWidget(m_rbSaveRange);

  m_gbRangeSel = Named(new QGroupBox(gbNormal), "m_gbRangeSel");
  m_gbRangeSel->setCheckable(true);
  auto* range = new QGridLayout(m_gbRangeSel);
  label_3 = Named(new QLabel(m_gbRangeSel), "label_3");
  m_edRowFrom = NumberEdit(m_gbRangeSel, "m_edRowFrom");
  m_cbRangeFrom = Named(new QComboBox(m_gbRangeSel), "m_cbRangeFrom");
  label_4 = Named(new QLabel(m_gbRangeSel), "label_4");
  m_edRowTo = NumberEdit(m_gbRangeSel, "m_edRowTo");
  m_cbRangeTo = Named(new QComboBox(m_gbRangeSel), "m_cbRangeTo");
  range->addWidget(label_3, 0, 0);
  range->addWidget(m_edRowFrom, 0, 1);
  range->addWidget(m_cbRangeFrom, 0, 2);
  range->addWidget(label_4, 1, 0);
  range->addWidget(m_edRowTo, 1, 1);
  range->addWidget(m_cbRangeTo, 1, 2);
  normal->addWidget(m_gbRangeSel);

  m_gbColSelect = Named(new QGroupBox(gbNormal), "m_gbColSelect");
  m_gbColSelect->setCheckable(true);
  m_gbColSelect->setChecked(true);
  auto* columns = new QGridLayout(m_gbColSelect);
  label_7 = Named(new QLabel(m_gbColSelect), "label_7");
  m_edColFrom = NumberEdit(m_gbColSelect, "m_edColFrom");
  label_9 = Named(new QLabel(m_gbColSelect), "label_9");
  m_edColTo = NumberEdit(m_gbColSelect, "m_edColTo");
  columns->addWidget(label_7, 0, 0);
  columns->addWidget(m_edColFrom, 0, 1);
  columns->addWidget(label_9, 1, 0);
  columns->addWidget(m_edColTo, 1, 1);
  normal->addWidget(m_gbColSelect);

  m_cbAdvReport = Named(new QCheckBox(gbNormal), "m_cbAdvReport");
  ckIncludeRowNum = Named(new QCheckBox(gbNormal), "ckIncludeRowNum");
  ckIncTimestamp = Named(new QCheckBox(gbNormal), "ckIncTimestamp");
  ckSaveTime_s = Named(new QCheckBox(gbNormal), "ckSaveTime_s");
  ckSaveDuration_s = Named(new QCheckBox(gbNormal), "ckSaveDuration_s");
  ckIncludeTimeUnit = Named(new QCheckBox(gbNormal), "ckIncludeTimeUnit");
  m_cbSeparateTS = Named(new QCheckBox(gbNormal), "m_cbSeparateTS");
  for (QCheckBox* box :
       {m_cbAdvReport, ckIncludeRowNum, ckIncTimestamp, ckSaveTime_s, ckSaveDuration_s, ckIncludeTimeUnit, m_cbSeparateTS})
    normal->addWidget(box);
  auto* limitRow = new QHBoxLayout();
  m_ckLimitSize = Named(new QCheckBox(gbNormal), "m_ckLimitSize");
  m_spLimitSize = Named(new QSpinBox(gbNormal), "m_spLimitSize");
  m_stLimitSize = Named(new QLabel(gbNormal), "m_stLimitSize");
  limitRow->addWidget(m_ckLimitSize);
  limitRow->addWidget(m_spLimitSize);
  limitRow->addWidget(m_stLimitSize);
  limitRow->addStretch();
  normal->addLayout(limitRow);
  main->addWidget(gbNormal);

  groupBox = Named(new QGroupBox(dialog), "groupBox");
  auto* location = new QHBoxLayout(groupBox);
  cbSaveFileName = Named(new QComboBox(groupBox), "cbSaveFileName");
  cbSaveFileName->setEditable(true);
  cbSaveFileName->setFont(QFont(QStringLiteral("Arial"), 9));
  cbSaveFileName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_btnBrowse = Named(new QPushButton(groupBox), "m_btnBrowse");
  m_btnBrowse->setIcon(QIcon(":/icon/res/FileBrowse32.png"));
  location->addWidget(cbSaveFileName, 1);
  location->addWidget(m_btnBrowse);
  main->addWidget(groupBox);

  line_3 = Named(new QFrame(dialog), "line_3");
  line_3->setFrameShape(QFrame::HLine);
  line_3->setFrameShadow(QFrame::Sunken);
  main->addWidget(line_3);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  bnOK = Named(new QPushButton(dialog), "bnOK");
  bnOK->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  bnOK->setMinimumWidth(80);
  bnOK->setDefault(true);
  bnCancel = Named(new QPushButton(dialog), "bnCancel");
  bnCancel->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  bnCancel->setMinimumWidth(80);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  main->addLayout(buttons);

  retranslateUi(dialog);
}

void Ui_cPASaveCSV::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(Tr("Save to TXT/CSV"));
  lbSaveType->setText(Tr("Save File Type:"));
  cbFileType->setItemText(0, Tr("Html"));
  cbFileType->setItemText(1, Tr("Csv/Txt"));
  label->setText(Tr("Total number of lines:"));
  m_rbSaveAll->setText(Tr("Save all in one file"));
  m_rbSaveSplit->setText(Tr("Save each file within"));
  label_2->setText(Tr("lines"));
  m_rbSaveRange->setText(Tr("Save selected range"));
  label_3->setText(Tr("From"));
  label_4->setText(Tr("To"));
  m_gbColSelect->setTitle(Tr("Select Column Number"));
  label_7->setText(Tr("From"));
  label_9->setText(Tr("To"));
  m_cbAdvReport->setText(Tr("Advance report"));
  ckIncludeRowNum->setText(Tr("Include row number"));
  ckIncTimestamp->setText(Tr("Include timestamp information"));
  ckSaveTime_s->setText(Tr("Use S as time unit"));
  ckSaveDuration_s->setText(Tr("Use nanosecond(ns) as duration unit"));
  ckIncludeTimeUnit->setText(Tr("Include time unit text"));
  m_cbSeparateTS->setText(Tr("Splitting timestamp into separate timestamp and duration columns"));
  m_ckLimitSize->setText(Tr("Maximum saving byte per column"));
  m_stLimitSize->setText(Tr("byte(s)"));
  groupBox->setTitle(Tr("Save Location"));
  bnOK->setText(Tr("Save"));
  bnCancel->setText(Tr("Cancel"));
}
