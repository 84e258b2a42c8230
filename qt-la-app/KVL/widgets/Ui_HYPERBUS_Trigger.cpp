#include "widgets/Ui_HYPERBUS_Trigger.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMetaObject>
#include "widgets/WidgetResources.h"

namespace {

QFont FormFont() {
  QFont font;
  font.setFamily(QStringLiteral("Arial"));
  font.setPointSize(9);
  font.setBold(false);
  font.setWeight(50);
  return font;
}

template <typename W>
W* Make(QWidget* parent, const char* name) {
  W* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setFont(FormFont());
  return widget;
}

template <typename L>
L* MakeLayout(const char* name) {
  L* layout = new L();
  layout->setObjectName(QString::fromLatin1(name));
  return layout;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* icon) {
  QPushButton* button = Make<QPushButton>(parent, name);
  button->setIcon(QIcon(QString::fromLatin1(icon)));
  return button;
}

}  // namespace

void Ui_HYPERBUS_Trigger::setupUi(QWidget* form) {
  InitWidgetResources();
  if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("HYPERBUS_Trigger"));
  form->resize(983, 665);
  form->setFont(FormFont());

  gridLayout = new QGridLayout(form);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  horizontalLayout_2 = MakeLayout<QHBoxLayout>("horizontalLayout_2");
  verticalLayout_2 = MakeLayout<QVBoxLayout>("verticalLayout_2");

  groupBox_3 = Make<QGroupBox>(form, "groupBox_3");
  verticalLayout_9 = new QVBoxLayout(groupBox_3);
  verticalLayout_9->setObjectName(QStringLiteral("verticalLayout_9"));

  hlCs = MakeLayout<QHBoxLayout>("hlCs");
  lbCs = Make<QLabel>(groupBox_3, "lbCs");
  hlCs->addWidget(lbCs);
  verticalLayout_9->addLayout(hlCs);

  hlClk = MakeLayout<QHBoxLayout>("hlClk");
  lbClk = Make<QLabel>(groupBox_3, "lbClk");
  hlClk->addWidget(lbClk);
  verticalLayout_9->addLayout(hlClk);

  ckCLKSelect = Make<QCheckBox>(groupBox_3, "ckCLKSelect");
  verticalLayout_9->addWidget(ckCLKSelect);

  hlRwds1 = MakeLayout<QHBoxLayout>("hlRwds1");
  lbTx_6 = Make<QLabel>(groupBox_3, "lbTx_6");
  hlRwds1->addWidget(lbTx_6);
  verticalLayout_9->addLayout(hlRwds1);

  groupBox = Make<QGroupBox>(groupBox_3, "groupBox");
  gridLayout_3 = new QGridLayout(groupBox);
  gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
  raUserDef = Make<QRadioButton>(groupBox, "raUserDef");
  gridLayout_3->addWidget(raUserDef, 4, 0, 1, 1);
  bnUserDef = MakeButton(groupBox, "bnUserDef", ":/icon/res/XWT_BN_ADV.png");
  bnUserDef->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  gridLayout_3->addWidget(bnUserDef, 4, 2, 1, 1);
  raDataX8 = Make<QRadioButton>(groupBox, "raDataX8");
  gridLayout_3->addWidget(raDataX8, 1, 0, 1, 1);
  raQuickSet = Make<QRadioButton>(groupBox, "raQuickSet");
  gridLayout_3->addWidget(raQuickSet, 3, 0, 1, 1);
  hlD0 = MakeLayout<QHBoxLayout>("hlD0");
  lbDATA0 = Make<QLabel>(groupBox, "lbDATA0");
  hlD0->addWidget(lbDATA0);
  gridLayout_3->addLayout(hlD0, 5, 0, 1, 3);
  raDataX16 = Make<QRadioButton>(groupBox, "raDataX16");
  gridLayout_3->addWidget(raDataX16, 2, 0, 1, 1);
  pbArrangement = Make<QPushButton>(groupBox, "pbArrangement");
  gridLayout_3->addWidget(pbArrangement, 2, 1, 1, 2);
  verticalLayout_9->addWidget(groupBox);

  hlRwds2 = MakeLayout<QHBoxLayout>("hlRwds2");
  lbTx_7 = Make<QLabel>(groupBox_3, "lbTx_7");
  hlRwds2->addWidget(lbTx_7);
  verticalLayout_9->addLayout(hlRwds2);

  ckInvertCLK = Make<QCheckBox>(groupBox_3, "ckInvertCLK");
  verticalLayout_9->addWidget(ckInvertCLK);
  ckInvertRWDS = Make<QCheckBox>(groupBox_3, "ckInvertRWDS");
  verticalLayout_9->addWidget(ckInvertRWDS);
  verticalLayout_2->addWidget(groupBox_3);

  gridLayout_7 = MakeLayout<QGridLayout>("gridLayout_7");
  label = Make<QLabel>(form, "label");
  gridLayout_7->addWidget(label, 0, 0, 1, 1);
  cbMode = Make<QComboBox>(form, "cbMode");
  cbMode->addItem(QString());
  cbMode->addItem(QString());
  gridLayout_7->addWidget(cbMode, 0, 1, 1, 1);
  label_2 = Make<QLabel>(form, "label_2");
  gridLayout_7->addWidget(label_2, 1, 0, 1, 1);
  spLatency = Make<QSpinBox>(form, "spLatency");
  spLatency->setMinimum(0);
  spLatency->setMaximum(10);
  gridLayout_7->addWidget(spLatency, 1, 1, 1, 1);
  verticalLayout_2->addLayout(gridLayout_7);

  gbDelayC = Make<QGroupBox>(form, "gbDelayC");
  gridLayout_2 = new QGridLayout(gbDelayC);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  slClkDelay = Make<QSlider>(gbDelayC, "slClkDelay");
  slClkDelay->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  slClkDelay->setOrientation(Qt::Horizontal);
  gridLayout_2->addWidget(slClkDelay, 0, 0, 1, 1);
  verticalLayout_2->addWidget(gbDelayC);

  gbDelayR = Make<QGroupBox>(form, "gbDelayR");
  gridLayout_4 = new QGridLayout(gbDelayR);
  gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
  slRwdsDelay = Make<QSlider>(gbDelayR, "slRwdsDelay");
  slRwdsDelay->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  slRwdsDelay->setOrientation(Qt::Horizontal);
  gridLayout_4->addWidget(slRwdsDelay, 0, 0, 1, 1);
  verticalLayout_2->addWidget(gbDelayR);

  groupBox_5 = Make<QGroupBox>(form, "groupBox_5");
  gridLayout_5 = new QGridLayout(groupBox_5);
  gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
  ckTrigStart = Make<QCheckBox>(groupBox_5, "ckTrigStart");
  gridLayout_5->addWidget(ckTrigStart, 0, 0, 1, 1);
  verticalLayout_2->addWidget(groupBox_5);

  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout_2->addItem(verticalSpacer);
  horizontalLayout_2->addLayout(verticalLayout_2);

  verticalLayout = MakeLayout<QVBoxLayout>("verticalLayout");
  gbClauseTrig = Make<QGroupBox>(form, "gbClauseTrig");
  gbClauseTrig->setMinimumSize(QSize(736, 605));
  gbClauseTrig->setMaximumSize(QSize(736, 605));
  gbClauseTrig->setCheckable(false);
  gbClauseTrig->setChecked(false);
  verticalLayout->addWidget(gbClauseTrig);
  verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(verticalSpacer_2);
  horizontalLayout_2->addLayout(verticalLayout);
  horizontalLayout_2->setStretch(1, 1);
  gridLayout->addLayout(horizontalLayout_2, 0, 0, 1, 1);

  horizontalLayout = MakeLayout<QHBoxLayout>("horizontalLayout");
  bnDefault = MakeButton(form, "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png");
  bnDefault->setMinimumSize(QSize(93, 31));
  horizontalLayout->addWidget(bnDefault);
  horizontalSpacer = new QSpacerItem(702, 21, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout->addItem(horizontalSpacer);
  bnOK = MakeButton(form, "bnOK", ":/icon/res/XWT_BTN_OK.png");
  bnOK->setMinimumSize(QSize(93, 31));
  bnOK->setIconSize(QSize(12, 12));
  horizontalLayout->addWidget(bnOK);
  bnCancel = MakeButton(form, "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png");
  bnCancel->setMinimumSize(QSize(93, 31));
  bnCancel->setIconSize(QSize(12, 12));
  horizontalLayout->addWidget(bnCancel);
  gridLayout->addLayout(horizontalLayout, 1, 0, 1, 1);

  retranslateUi(form);
  QMetaObject::connectSlotsByName(form);
}

void Ui_HYPERBUS_Trigger::retranslateUi(QWidget* form) {
  auto tr = [](const char* text) { return QCoreApplication::translate("HYPERBUS_Trigger", text); };
  form->setWindowTitle(tr("Form"));
  groupBox_3->setTitle(tr("Channel"));
  lbCs->setText(tr("CS"));
  lbClk->setText(tr("CLK"));
  ckCLKSelect->setText(tr("Using CLK to latch Read Data "));
  lbTx_6->setText(tr("RWDS1"));
  groupBox->setTitle(tr("DATA"));
  raUserDef->setText(tr("User Defined"));
  bnUserDef->setText(QString());
  raDataX8->setText(tr("x8"));
  raQuickSet->setText(tr("Quick Setup"));
  lbDATA0->setText(tr("D0 (LSB)"));
  raDataX16->setText(tr("x16"));
  pbArrangement->setText(tr("Settings"));
  lbTx_7->setText(tr("RWDS2"));
  ckInvertCLK->setText(tr("Invert CLK"));
  ckInvertRWDS->setText(tr("Invert RWDS1/2 Respectively "));
  label->setText(tr("Mode"));
  cbMode->setItemText(0, tr("Hyper Flash"));
  cbMode->setItemText(1, tr("Hyper RAM"));
  label_2->setText(tr("Latency"));
  gbDelayC->setTitle(tr("CMD/Write CLK Delay = 0ns"));
  gbDelayR->setTitle(tr("Read CLK/RWDS Delay = 0ns"));
  groupBox_5->setTitle(tr("Simple Trigger"));
  ckTrigStart->setText(tr("Start of Frame"));
  gbClauseTrig->setTitle(tr("Clause Trigger"));
  bnDefault->setText(tr("Default"));
  bnOK->setText(tr("OK"));
  bnCancel->setText(tr("Cancel"));
}
