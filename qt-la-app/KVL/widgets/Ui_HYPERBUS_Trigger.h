#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

// The form of the HyperBus trigger page: channel rows that the page fills
// with its channel selectors, the data width and arrangement, mode and
// latency, the two clock delays, the simple trigger and a fixed-size box
// for the clause trigger. The page's slots are joined by object name, so
// the names here are part of its contract.
class Ui_HYPERBUS_Trigger {
 public:
  QGridLayout* gridLayout;
  QHBoxLayout* horizontalLayout_2;
  QVBoxLayout* verticalLayout_2;
  QGroupBox* groupBox_3;
  QVBoxLayout* verticalLayout_9;
  QHBoxLayout* hlCs;
  QLabel* lbCs;
  QHBoxLayout* hlClk;
  QLabel* lbClk;
  QCheckBox* ckCLKSelect;
  QHBoxLayout* hlRwds1;
  QLabel* lbTx_6;
  QGroupBox* groupBox;
  QGridLayout* gridLayout_3;
  QRadioButton* raUserDef;
  QPushButton* bnUserDef;
  QRadioButton* raDataX8;
  QRadioButton* raQuickSet;
  QHBoxLayout* hlD0;
  QLabel* lbDATA0;
  QRadioButton* raDataX16;
  QPushButton* pbArrangement;
  QHBoxLayout* hlRwds2;
  QLabel* lbTx_7;
  QCheckBox* ckInvertCLK;
  QCheckBox* ckInvertRWDS;
  QGridLayout* gridLayout_7;
  QLabel* label;
  QComboBox* cbMode;
  QLabel* label_2;
  QSpinBox* spLatency;
  QGroupBox* gbDelayC;
  QGridLayout* gridLayout_2;
  QSlider* slClkDelay;
  QGroupBox* gbDelayR;
  QGridLayout* gridLayout_4;
  QSlider* slRwdsDelay;
  QGroupBox* groupBox_5;
  QGridLayout* gridLayout_5;
  QCheckBox* ckTrigStart;
  QSpacerItem* verticalSpacer;
  QVBoxLayout* verticalLayout;
  QGroupBox* gbClauseTrig;
  QSpacerItem* verticalSpacer_2;
  QHBoxLayout* horizontalLayout;
  QPushButton* bnDefault;
  QSpacerItem* horizontalSpacer;
  QPushButton* bnOK;
  QPushButton* bnCancel;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
