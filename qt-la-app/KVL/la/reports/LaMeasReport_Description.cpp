#include "la/reports/LaMeasReport_Description.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LaMeasReport_Description::LaMeasReport_Description(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName("LaMeasReport_Description");
  resize(463, 103);
  QFont font = this->font();
  font.setFamily("Arial");
  setFont(font);
  setWindowTitle(tr("Dialog"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout");
  auto* group = new QGroupBox(tr("Description"), this);
  group->setObjectName("gbDescription");
  auto* inner = new QVBoxLayout(group);
  inner->setObjectName("verticalLayout_2");
  edUserInfo_ = new QLineEdit(group);
  edUserInfo_->setObjectName("edUserInfo");
  edUserInfo_->setText(text);
  inner->addWidget(edUserInfo_);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  buttons->setObjectName("bnOKCancel");
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  cancel->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  ok->setMinimumSize(93, 31);
  cancel->setMinimumSize(93, 31);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &LaMeasReport_Description::on_bnOKCancel_accepted);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void LaMeasReport_Description::on_bnOKCancel_accepted() { accepted_ = edUserInfo_->text(); }
