#include "widgets/FontSettingDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/FontSettingModel.h"

FontSettingDlg::FontSettingDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("FontSettingDlg");
  resize(720, 555);
  setWindowIcon(QIcon(":/icon/res/FontSetting.png"));
  setWindowTitle(tr("Font Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* v = new QVBoxLayout(this);
  v->setObjectName("verticalLayout");
  tbSetting_ = new QTableView(this);
  tbSetting_->setObjectName("tbSetting");
  tbSetting_->setFont(QFont("Arial", 10));
  tbSetting_->setAlternatingRowColors(true);
  tbSetting_->setSelectionMode(QAbstractItemView::SingleSelection);
  tbSetting_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbSetting_->setShowGrid(false);
  tbSetting_->setCornerButtonEnabled(false);
  tbSetting_->horizontalHeader()->setHighlightSections(false);
  tbSetting_->verticalHeader()->setVisible(false);
  v->addWidget(tbSetting_);

  auto* buttons = new QHBoxLayout;
  buttons->setObjectName("horizontalLayout");
  auto button = [this](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(QIcon(icon), text, this);
    b->setObjectName(name);
    b->setMinimumWidth(80);
    b->setFont(QFont("Arial", 10));
    return b;
  };
  buttons->addWidget(button("bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png"));
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(button("bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  buttons->addWidget(button("bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
  v->addLayout(buttons);

  model_ = new FontSettingModel(tbSetting_);
  tbSetting_->setModel(model_);
  model_->CreateEditors(tbSetting_);
  model_->LoadEditors();

  QHeaderView* header = tbSetting_->horizontalHeader();
  header->setFont(font());
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Fixed);
  header->resizeSection(2, 100);
  header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(4, QHeaderView::ResizeToContents);
  QMetaObject::connectSlotsByName(this);
}

FontSettingDlg::~FontSettingDlg() = default;

void FontSettingDlg::on_bnOK_clicked() {
  model_->SaveEditors();
  accept();
}

void FontSettingDlg::on_bnCancel_clicked() { reject(); }

void FontSettingDlg::on_bnDefault_clicked() { model_->ResetEditors(); }
