#include "FilterSettingDlgQt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "cZqDialog.h"
#include "eSPIMessage.h"

using namespace espi;

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QString Hex(uint64_t value) { return QString::number(qulonglong(value), 16); }

}  // namespace

FilterSettingDlgQt::FilterSettingDlgQt(int number, const QStringList& commands, int count,
                                       const QString& protocol, QWidget* parent)
    : QDialog(parent), commands_(commands.mid(0, std::max(0, count))), number_(number) {
  path_ = FilterFilePath(number, protocol.toUtf8().constData());
  BuildForm();
  cbOpcode_->addItems(commands_);
  for (int i = 0; i < kCompareCount; ++i) cbAddrRange_->addItem(CompareText(i));
  model_ = new QStandardItemModel(0, 3, this);
  model_->setHorizontalHeaderLabels({"Command", "Compare", "Address"});
  tvList_->setModel(model_);
  tvList_->setRootIsDecorated(false);
  tvList_->setColumnWidth(0, 120);
  tvList_->setColumnWidth(1, 100);
  tvList_->setColumnWidth(2, 150);
  raShow_->setChecked(true);
  Load();
  ResetInputs();
  bnDel_->setEnabled(false);
  connect(bnAdd_, &QPushButton::clicked, this, &FilterSettingDlgQt::OnBnClickedBnAdd);
  connect(findChild<QPushButton*>("m_bnOK"), &QPushButton::clicked, this, &FilterSettingDlgQt::OnBnClickedOk);
  connect(findChild<QPushButton*>("m_bnCancel"), &QPushButton::clicked, this,
          &FilterSettingDlgQt::OnBnClickedCancel);
  connect(bnDel_, &QPushButton::clicked, this, &FilterSettingDlgQt::OnBnClickedBnDelete);
  connect(cbAddrRange_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &FilterSettingDlgQt::OnCbnSelchangeCbAddrrange);
  connect(tvList_, &QTreeView::clicked, this, &FilterSettingDlgQt::on_tvList_clicked);
  if (path_.empty()) {
    ShowMessage("Error", "Can not locate Filter directory!");
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

void FilterSettingDlgQt::BuildForm() {
  setWindowTitle("Address Filter Settings");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  grid->addWidget(Named(new QLabel("OP Code / Cycle Type (Command)", this), "label"), 0, 0);
  cbOpcode_ = Named(new QComboBox(this), "cbOpcode");
  grid->addWidget(cbOpcode_, 0, 1, 1, 3);
  grid->addWidget(Named(new QLabel("Address", this), "label_2"), 1, 0);
  cbAddrRange_ = Named(new QComboBox(this), "cbAddrRange");
  grid->addWidget(cbAddrRange_, 1, 1, 1, 3);
  lbAddr1_ = Named(new QLabel("A = ", this), "lbAddr1");
  edAddr1_ = Named(new QLineEdit(this), "edAddr1");
  lbAddr2_ = Named(new QLabel("or A >", this), "lbAddr2");
  edAddr2_ = Named(new QLineEdit(this), "edAddr2");
  auto* addressRow = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(lbAddr1_), static_cast<QWidget*>(edAddr1_),
                     static_cast<QWidget*>(lbAddr2_), static_cast<QWidget*>(edAddr2_)})
    addressRow->addWidget(w);
  bnAdd_ = Named(new QPushButton("Add", this), "bnAdd");
  addressRow->addWidget(bnAdd_);
  top->addLayout(addressRow);
  tvList_ = Named(new QTreeView(this), "tvList");
  top->addWidget(tvList_);
  auto* bottom = new QHBoxLayout;
  bnDel_ = Named(new QPushButton("Delete", this), "bnDel");
  bottom->addWidget(bnDel_);
  auto* group = Named(new QGroupBox("Match Option", this), "groupBox");
  auto* groupLayout = new QHBoxLayout(group);
  raShow_ = Named(new QRadioButton("Show", group), "raShow");
  raHide_ = Named(new QRadioButton("Hide", group), "raHide");
  groupLayout->addWidget(raShow_);
  groupLayout->addWidget(raHide_);
  bottom->addWidget(group);
  bottom->addStretch();
  auto* ok = Named(cZqDialog::MakeButton("OK", ":/icon/res/XWT_BTN_OK.png", this), "m_bnOK");
  auto* cancel = Named(cZqDialog::MakeButton("Cancel", ":/icon/res/XWT_BTN_CANCEL.png", this), "m_bnCancel");
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  top->addLayout(bottom);
  resize(520, 380);
}

void FilterSettingDlgQt::Load() {
  std::vector<eSPIFilterRecord> loaded;
  LoadAddressFilter(path_, loaded);
  for (const eSPIFilterRecord& r : loaded) {
    records_.push_back(r);
    AddListRow(r);
  }
  if (!records_.empty()) {
    raShow_->setChecked(records_.front().show != 0);
    raHide_->setChecked(records_.front().show == 0);
  }
}

void FilterSettingDlgQt::ResetInputs() {
  cbOpcode_->setCurrentIndex(0);
  cbAddrRange_->setCurrentIndex(0);
  edAddr1_->setText("00000000h");
  edAddr2_->setText("FFFFFFFFh");
  OnCbnSelchangeCbAddrrange(0);
}

void FilterSettingDlgQt::OnCbnSelchangeCbAddrrange(int iSel) {
  static const char* const singles[4] = {"A =", "A !=", "A >", "A <"};
  if (iSel >= 0 && iSel < 4) {
    lbAddr1_->setText(singles[iSel]);
    lbAddr1_->show();
    lbAddr2_->hide();
    edAddr2_->hide();
  } else if (iSel == kInRange) {
    lbAddr1_->hide();
    lbAddr2_->setText(" < A < ");
    lbAddr2_->show();
    edAddr2_->show();
  } else if (iSel == kNotInRange) {
    lbAddr1_->setText(" A < ");
    lbAddr1_->show();
    lbAddr2_->setText(" or A > ");
    lbAddr2_->show();
    edAddr2_->show();
  }
  bnAdd_->setEnabled(records_.size() < size_t(kMaxFilterRecords));
}

void FilterSettingDlgQt::AddListRow(const eSPIFilterRecord& record) {
  const int row = model_->rowCount();
  model_->insertRow(row);
  const QString command = record.selection < commands_.size() ? commands_[record.selection] : QString();
  model_->setData(model_->index(row, 0), command);
  model_->setData(model_->index(row, 1), CompareText(record.compare));
  const QString address = record.compare <= kLess
                              ? Hex(record.address1)
                              : QString("%1h, %2h").arg(Hex(record.address1), Hex(record.address2));
  model_->setData(model_->index(row, 2), address);
}

void FilterSettingDlgQt::OnBnClickedBnAdd() {
  if (records_.size() >= size_t(kMaxFilterRecords)) return;
  eSPIFilterRecord r;
  r.show = raShow_->isChecked() ? 1 : 0;
  r.compare = uint8_t(std::max(0, cbAddrRange_->currentIndex()));
  r.selection = uint16_t(std::max(0, cbOpcode_->currentIndex()));
  r.address1 = ParseAddressText(edAddr1_->text().toStdString());
  r.address2 = ParseAddressText(edAddr2_->text().toStdString());
  records_.push_back(r);
  AddListRow(r);
  bnAdd_->setEnabled(records_.size() < size_t(kMaxFilterRecords));
}

void FilterSettingDlgQt::OnBnClickedBnDelete() {
  const QModelIndex current = tvList_->currentIndex();
  if (!current.isValid() || current.row() >= int(records_.size())) return;
  records_.erase(records_.begin() + current.row());
  model_->removeRow(current.row());
  bnDel_->setEnabled(!records_.empty());
  bnAdd_->setEnabled(records_.size() < size_t(kMaxFilterRecords));
}

void FilterSettingDlgQt::on_tvList_clicked(const QModelIndex& index) { bnDel_->setEnabled(index.isValid()); }

void FilterSettingDlgQt::OnBnClickedOk() {
  // A filter that cannot be stored is not silently lost: say so and stay.
  if (!SaveAddressFilter(path_, records_, raShow_->isChecked())) {
    ShowMessage("Error", "The address filter could not be written to\n" + path_);
    return;
  }
  accept();
}

void FilterSettingDlgQt::OnBnClickedCancel() { reject(); }
