#include "pa/page/PAProtocolPicker.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "pa/framework/PAProtocolSettingStore.h"

PAProtocolPicker::PAProtocolPicker(const PAProtocolSettingStore& store, int currentId, QWidget* parent)
    : QDialog(parent) {
  setObjectName("PAProtocolPicker");
  setWindowTitle(tr("Protocol"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("protocolList");
  for (int i = 0; i < store.count(); ++i) {
    if (store.IdAt(i) == 0) continue;
    ids_.append(store.IdAt(i));
    list_->addItem(store.NameAt(i));
    if (store.IdAt(i) == currentId) list_->setCurrentRow(list_->count() - 1);
  }
  if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
}

int PAProtocolPicker::SelectedId() const {
  const int row = list_->currentRow();
  return row >= 0 && row < ids_.size() ? ids_.at(row) : 0;
}
