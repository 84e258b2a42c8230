#include "widgets/EnvSettingDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/WorkDirectories.h"
#include "widgets/kvlEnvSettingModel.h"

EnvSettingDlg::EnvSettingDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("EnvSettingDlg");
  resize(687, 414);
  QFont dialogFont = font();
  dialogFont.setFamily("Arial");
  setFont(dialogFont);
  setWindowIcon(QIcon(":/icon/res/EnvSetting.png"));
  setWindowTitle(tr("Options"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* v = new QVBoxLayout(this);
  v->setObjectName("verticalLayout");
  tabWidget_ = new QTabWidget(this);
  tabWidget_->setObjectName("tabWidget");
  tabWidget_->setFont(QFont("Arial", 9));
  auto* general = new QWidget;
  general->setObjectName("General");
  auto* pageLayout = new QVBoxLayout(general);
  pageLayout->setObjectName("verticalLayout_2");
  tbSetting_ = new QTableView(general);
  tbSetting_->setObjectName("tbSetting");
  tbSetting_->setFont(QFont("Arial", 10));
  tbSetting_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  tbSetting_->setAlternatingRowColors(true);
  tbSetting_->setSelectionMode(QAbstractItemView::SingleSelection);
  tbSetting_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbSetting_->setShowGrid(false);
  tbSetting_->setGridStyle(Qt::SolidLine);
  tbSetting_->setCornerButtonEnabled(false);
  tbSetting_->horizontalHeader()->setHighlightSections(false);
  tbSetting_->verticalHeader()->setVisible(false);
  pageLayout->addWidget(tbSetting_);
  const int tab = tabWidget_->addTab(general, tr("General"));
  tabWidget_->setTabToolTip(tab, tr("General"));
  v->addWidget(tabWidget_);

  auto* buttons = new QHBoxLayout;
  buttons->setObjectName("horizontalLayout");
  auto button = [this](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(QIcon(icon), text, this);
    b->setObjectName(name);
    b->setMinimumWidth(80);
    b->setFont(QFont("Arial", 9));
    return b;
  };
  buttons->addWidget(button("bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png"));
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(button("bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  buttons->addWidget(button("bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
  v->addLayout(buttons);

  model_ = new kvlEnvSettingModel(tbSetting_);
  connect(model_, &kvlEnvSettingModel::sig_MouseWheel, this, &EnvSettingDlg::on_WheelEvent);
  tbSetting_->setModel(model_);
  model_->CreateEditors(tbSetting_);
  model_->LoadEditors();

  QHeaderView* header = tbSetting_->horizontalHeader();
  header->setFont(font());
  header->setMinimumSectionSize(200);
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  QMetaObject::connectSlotsByName(this);

  workDirectoryAtOpen_ = GetWorkingDirectory();
  tabWidget_->setCurrentIndex(0);
}

EnvSettingDlg::~EnvSettingDlg() = default;

QList<int> EnvSettingDlg::GetChangedIndexes() const {
  QList<int> changed;
  for (int row = 0; row < model_->rowCount(); ++row)
    if (model_->IsChanged(row)) changed.append(row);
  return changed;
}

void EnvSettingDlg::on_bnOK_clicked() {
  model_->SaveEditors();
  if (GetWorkingDirectory() != workDirectoryAtOpen_) ClearPreviousWorkTempDirectory(workDirectoryAtOpen_);
  accept();
}

void EnvSettingDlg::on_bnCancel_clicked() { reject(); }

void EnvSettingDlg::on_bnDefault_clicked() { model_->ResetEditors(); }

void EnvSettingDlg::on_WheelEvent(QWheelEvent* event) {
  QScrollBar* bar = tbSetting_->verticalScrollBar();
  if (!event || !bar) return;
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  if (notches != 0 && bar->maximum() > bar->minimum()) bar->setValue(bar->value() - notches);
}
