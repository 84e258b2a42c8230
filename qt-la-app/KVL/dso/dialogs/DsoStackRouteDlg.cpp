#include "dso/dialogs/DsoStackRouteDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/WorkDirectories.h"
#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/DsoDialogResources.h"
#include "dso/dialogs/DsoFlowDlg.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoCommandLog.h"
#include "dso/link/DsoStackStore.h"

namespace DsoStackV2 {

namespace {

QString orange(const QString& text) { return QString("<span style='color:#a04000'>%1</span>").arg(text); }

}  // namespace

DsoStackRouteDlg::DsoStackRouteDlg(QWidget* parent)
    : QDialog(parent), routeAtOpen_(UseDsoStackV2()), forced_(IsDsoStackRouteForced()) {
  InitDsoDialogResources();
  setObjectName("DsoStackRouteDlg");
  setWindowTitle("DSO Stack");
  resize(520, 340);
  setFont(QFont("Arial", 10));
  setStyleSheet("QDialog#DsoStackRouteDlg * { font-family: Arial; }");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);

  auto* gbRoute = new QGroupBox("Stack Method", this);
  gbRoute->setObjectName("gbRoute");
  auto* routeLayout = new QVBoxLayout(gbRoute);
  rdLegacy_ = new QRadioButton("Dedicated (Tested Oscilloscope)", gbRoute);
  rdLegacy_->setObjectName("rdLegacy");
  rdV2_ = new QRadioButton("Generic (Manual Adjustment)", gbRoute);
  rdV2_->setObjectName("rdV2");
  routeLayout->addWidget(rdLegacy_);
  routeLayout->addWidget(rdV2_);
  layout->addWidget(gbRoute);

  auto* variantRow = new QHBoxLayout();
  lbVariantCaption_ = new QLabel("Model line", this);
  lbVariantCaption_->setObjectName("lbVariantCaption");
  cbVariant_ = new QComboBox(this);
  cbVariant_->setObjectName("cbVariant");
  cbVariant_->setMinimumWidth(260);
  cbVariant_->setToolTip(
      "Which product line of the configured brand is on the bench. Decides which keyword spelling the driver "
      "sends "
      "first.");
  variantRow->addWidget(lbVariantCaption_);
  variantRow->addWidget(cbVariant_);
  variantRow->addStretch();
  layout->addLayout(variantRow);

  auto* visaRow = new QHBoxLayout();
  lbVisaCaption_ = new QLabel("VISA runtime", this);
  lbVisaCaption_->setObjectName("lbVisaCaption");
  cbVisa_ = new QComboBox(this);
  cbVisa_->setObjectName("cbVisa");
  cbVisa_->setEditable(true);
  cbVisa_->setMinimumWidth(260);
  cbVisa_->setToolTip(
      "Which VISA runtime to talk to this brand through. Type a DLL name for a runtime that is not listed.");
  visaRow->addWidget(lbVisaCaption_);
  visaRow->addWidget(cbVisa_);
  visaRow->addStretch();
  layout->addLayout(visaRow);

  auto* toolRow = new QHBoxLayout();
  bnFlowEditor_ = new QPushButton(QIcon(":/icon/res/XWT_BN_Edit.png"), "VISA Flow Editor...", this);
  bnFlowEditor_->setObjectName("bnFlowEditor");
  bnFlowEditor_->setToolTip("Edit, run and export the VISA command sequence for a brand");
  bnActivity_ = new QPushButton(QIcon(":/icon/res/XWT_ShowStatResult.png"), "Activity Monitor...", this);
  bnActivity_->setObjectName("bnActivity");
  bnActivity_->setToolTip(
      "Show which command the stack is on right now, and interrupt it. Stays on top and keeps working while "
      "the "
      "rest of the application is busy.");
  toolRow->addWidget(bnFlowEditor_);
  toolRow->addWidget(bnActivity_);
  toolRow->addStretch();
  layout->addLayout(toolRow);

  auto* gbLog = new QGroupBox("Command Log", this);
  gbLog->setObjectName("gbLog");
  auto* logLayout = new QVBoxLayout(gbLog);
  ckLogEnabled_ = new QCheckBox("Log commands and replies", gbLog);
  ckLogEnabled_->setObjectName("ckLogEnabled");
  auto* logRow = new QHBoxLayout();
  lbLogCount_ = new QLabel(gbLog);
  lbLogCount_->setObjectName("lbLogCount");
  bnLogClear_ = new QPushButton(QIcon(":/icon/res/XWT_Clear.png"), "Clear", gbLog);
  bnLogClear_->setObjectName("bnLogClear");
  bnLogExport_ = new QPushButton(QIcon(":/icon/res/XWT_Save.png"), "Export...", gbLog);
  bnLogExport_->setObjectName("bnLogExport");
  logRow->addWidget(lbLogCount_);
  logRow->addStretch();
  logRow->addWidget(bnLogClear_);
  logRow->addWidget(bnLogExport_);
  logLayout->addWidget(ckLogEnabled_);
  logLayout->addLayout(logRow);
  layout->addWidget(gbLog);

  lbNote_ = new QLabel(this);
  lbNote_->setObjectName("lbNote");
  lbNote_->setWordWrap(true);
  layout->addWidget(lbNote_);

  auto* buttons = new QHBoxLayout();
  auto* okButton = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), "OK", this);
  okButton->setObjectName("okButton");
  okButton->setMinimumWidth(80);
  auto* cancelButton = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), "Cancel", this);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setMinimumWidth(80);
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);

  connect(okButton, &QPushButton::clicked, this, &DsoStackRouteDlg::onAccept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(rdLegacy_, &QRadioButton::toggled, this, &DsoStackRouteDlg::onSelectionChanged);
  connect(rdV2_, &QRadioButton::toggled, this, &DsoStackRouteDlg::onSelectionChanged);
  connect(ckLogEnabled_, &QCheckBox::toggled, this, &DsoStackRouteDlg::onLogEnabledToggled);
  connect(bnLogExport_, &QPushButton::clicked, this, &DsoStackRouteDlg::onLogExport);
  connect(bnLogClear_, &QPushButton::clicked, this, &DsoStackRouteDlg::onLogClear);
  connect(bnActivity_, &QPushButton::clicked, this, &DsoStackRouteDlg::onActivityMonitor);
  connect(bnFlowEditor_, &QPushButton::clicked, this, &DsoStackRouteDlg::onFlowEditor);
  connect(cbVisa_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DsoStackRouteDlg::onVisaChanged);
  connect(cbVisa_->lineEdit(), &QLineEdit::editingFinished, this, &DsoStackRouteDlg::onVisaChanged);
  connect(cbVariant_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DsoStackRouteDlg::onVariantChanged);

  fillModelLines();
  fillVisaRuntimes();
  ckLogEnabled_->blockSignals(true);
  ckLogEnabled_->setChecked(DsoCommandLog::Instance().IsEnabled());
  ckLogEnabled_->blockSignals(false);
  updateLogCount();
  (routeAtOpen_ ? rdV2_ : rdLegacy_)->setChecked(true);
  if (forced_) {
    rdLegacy_->setEnabled(false);
    rdV2_->setEnabled(false);
  }
  onSelectionChanged();
}

void DsoStackRouteDlg::SetContext(const DsoOpenSettings& context) {
  context_ = context;
  fillModelLines();
  fillVisaRuntimes();
}

void DsoStackRouteDlg::fillModelLines() {
  fillingVariant_ = true;
  cbVariant_->clear();
  const int brand = context_.brand;
  const bool has = HasVariants(brand);
  cbVariant_->setVisible(has);
  lbVariantCaption_->setVisible(has);
  int count = 0;
  const DsoVariantInfo* rows = has ? VariantTable(brand, &count) : nullptr;
  for (int i = 0; rows && i < count; ++i) {
    cbVariant_->addItem(rows[i].label, rows[i].value);
    cbVariant_->setItemData(i, QString(rows[i].description), Qt::ToolTipRole);
  }
  const int found = cbVariant_->findData(StoredVariant(brand));
  cbVariant_->setCurrentIndex(found >= 0 ? found : 0);
  fillingVariant_ = false;
}

void DsoStackRouteDlg::fillVisaRuntimes() {
  fillingVisa_ = true;
  cbVisa_->clear();
  const DsoBrandInfo* brand = FindDsoBrand(context_.brand);
  if (!brand || brand->code < 2) {
    cbVisa_->addItem("not applicable for this brand", QString());
    cbVisa_->setEnabled(false);
    lbVisaCaption_->setEnabled(false);
    fillingVisa_ = false;
    return;
  }
  cbVisa_->setEnabled(true);
  lbVisaCaption_->setEnabled(true);
  int count = 0;
  const DsoVisaRuntime* rows = VisaRuntimeTable(&count);
  for (int i = 0; i < count; ++i) {
    const QString installed = VisaRuntimeLoadableDll(rows[i]);
    const QString value = installed.isEmpty() ? VisaRuntimeFirstDll(rows[i]) : installed;
    QString text = rows[i].label;
    if (!value.isEmpty())
      text +=
          installed.isEmpty() ? QString("  -  %1 (not installed)").arg(value) : QString("  -  %1").arg(value);
    cbVisa_->addItem(text, value);
  }
  const QString stored = StoredVisaLibrary(context_.brand).trimmed();
  int index = 0;
  if (!stored.isEmpty()) {
    index = -1;
    for (int i = 0; i < cbVisa_->count() && index < 0; ++i)
      if (cbVisa_->itemData(i).toString().compare(stored, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) {
      cbVisa_->addItem(stored, stored);
      index = cbVisa_->count() - 1;
    }
  }
  cbVisa_->setCurrentIndex(index);
  fillingVisa_ = false;
}

QString DsoStackRouteDlg::SelectedVisaLibrary() const {
  const int index = cbVisa_->currentIndex();
  if (index >= 0 && cbVisa_->currentText() == cbVisa_->itemText(index))
    return cbVisa_->itemData(index).toString().trimmed();
  return cbVisa_->currentText().trimmed();
}

void DsoStackRouteDlg::updateLogCount() {
  const int n = DsoCommandLog::Instance().Count();
  lbLogCount_->setText(n > 0 ? QString("%1 entries").arg(n) : QString("No entries"));
  bnLogExport_->setEnabled(n > 0);
  bnLogClear_->setEnabled(n > 0);
}

void DsoStackRouteDlg::onSelectionChanged() {
  if (forced_)
    lbNote_->setText(
        orange("The stack method is set by the ZIZIDEROV_DSO_STACK_V2 environment variable; changing "
               "it here has no effect."));
  else if (rdV2_->isChecked() == routeAtOpen_)
    lbNote_->clear();
  else
    lbNote_->setText(orange("Switching the stack method disconnects the current DSO."));
}

void DsoStackRouteDlg::onAccept() {
  if (forced_) {
    reject();
    return;
  }
  const bool chosen = rdV2_->isChecked();
  if (chosen != routeAtOpen_) {
    SetUseDsoStackV2(chosen);
    routeChanged_ = true;
  }
  accept();
}

void DsoStackRouteDlg::onLogEnabledToggled(bool on) {
  DsoCommandLog::Instance().SetEnabled(on);
  updateLogCount();
}

void DsoStackRouteDlg::onActivityMonitor() { DsoActivityDlg::ShowFor(this); }

void DsoStackRouteDlg::onFlowEditor() {
  // The editor lists only the brands whose flows it edits; the maker's own
  // oscilloscopes have none.
  DsoOpenSettings context = context_;
  const int brand = context.brand;
  if (brand < 2 || brand > 8 || !FindDsoBrand(brand)) context.brand = 8;
  context.connection.kind = ResolveConnectionKind(context.brand, context.connection.kind);
  DsoFlowDlg editor(context, this);
  editor.exec();
  // The editor stores model line and VISA runtime choices at once.
  fillModelLines();
  fillVisaRuntimes();
}

void DsoStackRouteDlg::onVisaChanged() {
  if (fillingVisa_ || !cbVisa_->isEnabled()) return;
  StoreVisaLibrary(context_.brand, SelectedVisaLibrary());
}

void DsoStackRouteDlg::onVariantChanged() {
  if (fillingVariant_) return;
  StoreVariant(context_.brand, cbVariant_->currentData().toInt());
}

void DsoStackRouteDlg::onLogExport() {
  const QString title = "Export Command Log";
  const QString proposed = GetWorkingDirectory() + DsoCommandLog::DefaultExportName();
  const QString path =
      QFileDialog::getSaveFileName(this, title, proposed, "Text files (*.txt);;All files (*.*)");
  if (path.isEmpty()) return;
  QString error;
  if (DsoCommandLog::Instance().ExportText(path, error))
    QMessageBox::information(this, title, "Exported to:\n" + path, QMessageBox::Ok);
  else
    QMessageBox::warning(this, title, error, QMessageBox::Ok);
}

void DsoStackRouteDlg::onLogClear() {
  DsoCommandLog::Instance().Clear();
  updateLogCount();
}

}  // namespace DsoStackV2
