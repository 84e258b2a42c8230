#include "dso/dialogs/DsoFlowDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

#include "core/WorkDirectories.h"
#include "dso/dialogs/DsoDialogResources.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoBuiltInFlows.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/IDsoTransport.h"

namespace DsoStackV2 {

namespace {

const int kBrandOrder[] = {8, 2, 5, 6, 4, 7, 3};

struct InterfaceChoice {
  const char* text;
  int kind;
};
const InterfaceChoice kInterfaces[] = {
    {"USB", 1}, {"TCP/IP", 2}, {"Socket", 3}, {"Serial", 4}, {"COM port", 5}};

const char* const kSendTip = "Send this step";
const char* const kQueryTip = "Read a reply back";
const char* const kSkipTip = "Keep going when this step fails";

enum Column { ColOn, ColLabel, ColCommand, ColQuery, ColDelay, ColExpect, ColSkip, ColResult, ColumnCount };

bool allowsKind(const DsoBrandInfo& row, int kind) {
  return kind >= 1 && (row.allowedKinds >> (kind - 1)) & 1u;
}

QPushButton* arialButton(const QString& icon, const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QIcon(icon), text, parent);
  button->setObjectName(name);
  return button;
}

// Buttons that keep the Arial family at the default point size.
void useArialFamily(QPushButton* button) {
  QFont font = button->font();
  font.setFamily("Arial");
  font.setPointSize(QFont().pointSize());
  button->setFont(font);
}

bool isChecked(const QTableWidget* table, int row, int column, bool missing) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->checkState() == Qt::Checked : missing;
}

QString cellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

DsoFlowDlg::DsoFlowDlg(const DsoOpenSettings& context, QWidget* parent)
    : QDialog(parent), context_(context), shownBrand_(static_cast<unsigned>(context.brand)) {
  InitDsoDialogResources();
  buildForm();
  setStyleSheet("QDialog#DsoFlowDlg * { font-family: Arial; }");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  for (QTableWidget* table : {twInit_, twWait_, twRead_}) SetupStepTable(table);

  filling_ = true;
  for (int code : kBrandOrder)
    if (const DsoBrandInfo* row = FindDsoBrand(code)) cbBrand_->addItem(row->name, code);
  const int listed = cbBrand_->findData(context_.brand);
  cbBrand_->setCurrentIndex(listed >= 0 ? listed : 0);
  filling_ = false;

  const int brand = selectedBrand();
  context_.brand = brand;
  FillInterfaces(brand);
  FillModelLines(brand);
  FillVisaRuntimes(brand);
  LoadFlowForBrand(brand);

  connect(cbBrand_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DsoFlowDlg::onBrandChanged);
  connect(cbVariant_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DsoFlowDlg::onVariantChanged);
  connect(cbInterface_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DsoFlowDlg::onInterfaceChanged);
  connect(cbVisa_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DsoFlowDlg::onVisaChanged);
  connect(cbVisa_->lineEdit(), &QLineEdit::editingFinished, this, &DsoFlowDlg::onVisaChanged);
  connect(bnLoadBuiltIn_, &QPushButton::clicked, this, &DsoFlowDlg::onLoadBuiltIn);
  connect(bnConnect_, &QPushButton::clicked, this, &DsoFlowDlg::onConnect);
  connect(bnDisconnect_, &QPushButton::clicked, this, &DsoFlowDlg::onDisconnect);
  connect(bnAdd_, &QPushButton::clicked, this, &DsoFlowDlg::onAddStep);
  connect(bnRemove_, &QPushButton::clicked, this, &DsoFlowDlg::onRemoveStep);
  connect(bnUp_, &QPushButton::clicked, this, &DsoFlowDlg::onMoveUp);
  connect(bnDown_, &QPushButton::clicked, this, &DsoFlowDlg::onMoveDown);
  connect(bnRunStep_, &QPushButton::clicked, this, &DsoFlowDlg::onRunStep);
  connect(bnRunPhase_, &QPushButton::clicked, this, &DsoFlowDlg::onRunPhase);
  connect(bnRunAll_, &QPushButton::clicked, this, &DsoFlowDlg::onRunAll);
  connect(bnImport_, &QPushButton::clicked, this, &DsoFlowDlg::onImport);
  connect(bnExport_, &QPushButton::clicked, this, &DsoFlowDlg::onExport);
  connect(bnLogClear_, &QPushButton::clicked, this, &DsoFlowDlg::onClearLog);
  connect(okButton_, &QPushButton::clicked, this, &DsoFlowDlg::onAccept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  UpdateConnectionState();
  LogNote(
      "Ready. Edit the sequence, connect, then run a step or a phase. OK saves the sequence, Cancel closes "
      "without saving.");
}

DsoFlowDlg::~DsoFlowDlg() {
  // The log pane is part of the form being torn down: close the link quietly.
  if (transport_) transport_->Close();
  transport_.reset();
}

void DsoFlowDlg::buildForm() {
  setObjectName("DsoFlowDlg");
  setWindowTitle("VISA Flow Editor");
  resize(1154, 660);
  setFont(QFont("Arial", 10));
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setObjectName("mainLayout");

  auto* topLayout = new QHBoxLayout();
  topLayout->setObjectName("topLayout");
  auto* lbBrandCaption = new QLabel("Brand", this);
  lbBrandCaption->setObjectName("lbBrandCaption");
  cbBrand_ = new QComboBox(this);
  cbBrand_->setObjectName("cbBrand");
  cbBrand_->setMinimumWidth(180);
  lbVariantCaption_ = new QLabel("Model line", this);
  lbVariantCaption_->setObjectName("lbVariantCaption");
  cbVariant_ = new QComboBox(this);
  cbVariant_->setObjectName("cbVariant");
  cbVariant_->setMinimumWidth(150);
  cbVariant_->setToolTip(
      "Which product line of this brand is on the bench. Switching it enables the matching steps in the "
      "flow.");
  bnLoadBuiltIn_ = arialButton(":/icon/res/XWT_BTN_DEFAULT.png", "Load Built-in", "bnLoadBuiltIn", this);
  bnLoadBuiltIn_->setToolTip("Replace the flow with the sequence the built-in driver sends today");
  lbConnection_ = new QLabel(this);
  lbConnection_->setObjectName("lbConnection");
  bnConnect_ = arialButton(":/icon/res/XWT_Connect.png", "Connect", "bnConnect", this);
  bnDisconnect_ = arialButton(":/icon/res/XWT_Close_Red.png", "Disconnect", "bnDisconnect", this);
  topLayout->addWidget(lbBrandCaption);
  topLayout->addWidget(cbBrand_);
  topLayout->addWidget(lbVariantCaption_);
  topLayout->addWidget(cbVariant_);
  topLayout->addWidget(bnLoadBuiltIn_);
  topLayout->addStretch();
  topLayout->addWidget(lbConnection_);
  topLayout->addWidget(bnConnect_);
  topLayout->addWidget(bnDisconnect_);
  mainLayout->addLayout(topLayout);

  auto* horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  QMargins margins = horizontalLayout->contentsMargins();
  margins.setBottom(0);
  horizontalLayout->setContentsMargins(margins);
  auto* lbInterfaceCaption = new QLabel("Interface", this);
  lbInterfaceCaption->setObjectName("lbInterfaceCaption");
  cbInterface_ = new QComboBox(this);
  cbInterface_->setObjectName("cbInterface");
  cbInterface_->setMinimumWidth(90);
  cbInterface_->setToolTip(
      "How to reach the instrument. Only the interfaces this brand supports are offered.");
  edAddress_ = new QLineEdit(this);
  edAddress_->setObjectName("edAddress");
  edAddress_->setMinimumWidth(120);
  edAddress_->setPlaceholderText("192.168.0.50");
  edAddress_->setMaxLength(64);
  edAddress_->setToolTip(
      "Instrument address for TCP/IP, for example 192.168.0.50. Not used for USB, which is found by "
      "scanning.");
  auto* lbVisaCaption = new QLabel("VISA", this);
  lbVisaCaption->setObjectName("lbVisaCaption");
  cbVisa_ = new QComboBox(this);
  cbVisa_->setObjectName("cbVisa");
  cbVisa_->setEditable(true);
  cbVisa_->setMinimumWidth(210);
  cbVisa_->setToolTip(
      "Which VISA runtime to talk through. Type a DLL name for a runtime that is not listed.");
  horizontalLayout->addWidget(lbInterfaceCaption);
  horizontalLayout->addWidget(cbInterface_);
  horizontalLayout->addWidget(edAddress_);
  horizontalLayout->addWidget(lbVisaCaption);
  horizontalLayout->addWidget(cbVisa_);
  horizontalLayout->addStretch();
  mainLayout->addLayout(horizontalLayout);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("splitter");
  auto* stepPane = new QWidget(splitter);
  stepPane->setObjectName("stepPane");
  auto* stepLayout = new QVBoxLayout(stepPane);
  stepLayout->setObjectName("stepLayout");
  stepLayout->setContentsMargins(0, 0, 0, 5);
  tabPhases_ = new QTabWidget(stepPane);
  tabPhases_->setObjectName("tabPhases");
  struct Tab {
    const char* tabName;
    const char* tableName;
    const char* layoutName;
    const char* title;
    QTableWidget** table;
  };
  const Tab tabs[] = {{"tabInit", "twInit", "initLayout", "1. Initialize", &twInit_},
                      {"tabWait", "twWait", "waitLayout", "2. Wait For Capture", &twWait_},
                      {"tabRead", "twRead", "readLayout", "3. Read Data", &twRead_}};
  for (const Tab& tab : tabs) {
    auto* page = new QWidget(tabPhases_);
    page->setObjectName(tab.tabName);
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(tab.layoutName);
    *tab.table = new QTableWidget(page);
    (*tab.table)->setObjectName(tab.tableName);
    layout->addWidget(*tab.table);
    tabPhases_->addTab(page, tab.title);
  }
  tabPhases_->setCurrentIndex(0);
  stepLayout->addWidget(tabPhases_);
  auto* stepButtonLayout = new QHBoxLayout();
  stepButtonLayout->setObjectName("stepButtonLayout");
  bnAdd_ = arialButton(":/icon/res/AddCross.png", "Add", "bnAdd", stepPane);
  bnRemove_ = arialButton(":/icon/res/Trash.png", "Remove", "bnRemove", stepPane);
  bnUp_ = arialButton(":/image/res/XWT_SearchUp.png", "Move Up", "bnUp", stepPane);
  bnDown_ = arialButton(":/image/res/XWT_SearchDown.png", "Move Down", "bnDown", stepPane);
  bnRunStep_ = arialButton(":/icon/res/XWT_Run.png", "Run Selected", "bnRunStep", stepPane);
  bnRunPhase_ = arialButton(":/icon/res/XWT_Start.png", "Run This Phase", "bnRunPhase", stepPane);
  bnRunAll_ = arialButton(":/icon/res/XWT_FastReRun.png", "Run All Phases", "bnRunAll", stepPane);
  for (QPushButton* button : {bnAdd_, bnRemove_, bnUp_, bnDown_}) stepButtonLayout->addWidget(button);
  stepButtonLayout->addStretch();
  for (QPushButton* button : {bnRunStep_, bnRunPhase_, bnRunAll_}) stepButtonLayout->addWidget(button);
  stepLayout->addLayout(stepButtonLayout);

  auto* logPane = new QWidget(splitter);
  logPane->setObjectName("logPane");
  auto* logLayout = new QVBoxLayout(logPane);
  logLayout->setObjectName("logLayout");
  logLayout->setContentsMargins(0, 0, 0, 0);
  auto* logHeaderLayout = new QHBoxLayout();
  logHeaderLayout->setObjectName("logHeaderLayout");
  auto* lbLogCaption = new QLabel("Log", logPane);
  lbLogCaption->setObjectName("lbLogCaption");
  bnLogClear_ = arialButton(":/icon/res/XWT_Clear.png", "Clear Log", "bnLogClear", logPane);
  logHeaderLayout->addWidget(lbLogCaption);
  logHeaderLayout->addStretch();
  logHeaderLayout->addWidget(bnLogClear_);
  logLayout->addLayout(logHeaderLayout);
  teLog_ = new QPlainTextEdit(logPane);
  teLog_->setObjectName("teLog");
  teLog_->setReadOnly(true);
  teLog_->setMinimumHeight(140);
  logLayout->addWidget(teLog_);
  splitter->addWidget(stepPane);
  splitter->addWidget(logPane);
  mainLayout->addWidget(splitter);

  auto* bottomLayout = new QHBoxLayout();
  bottomLayout->setObjectName("bottomLayout");
  bnImport_ = arialButton(":/icon/res/XWT_Open.png", "Import...", "bnImport", this);
  bnExport_ = arialButton(":/icon/res/XWT_Save.png", "Export...", "bnExport", this);
  okButton_ = arialButton(":/icon/res/XWT_BTN_OK.png", "OK", "okButton", this);
  okButton_->setMinimumWidth(80);
  cancelButton_ = arialButton(":/icon/res/XWT_BTN_CANCEL.png", "Cancel", "cancelButton", this);
  cancelButton_->setMinimumWidth(80);
  bottomLayout->addWidget(bnImport_);
  bottomLayout->addWidget(bnExport_);
  bottomLayout->addStretch();
  bottomLayout->addWidget(okButton_);
  bottomLayout->addWidget(cancelButton_);
  mainLayout->addLayout(bottomLayout);

  for (QPushButton* button : {bnAdd_, bnRemove_, bnUp_, bnDown_, okButton_, cancelButton_})
    useArialFamily(button);
}

void DsoFlowDlg::SetupStepTable(QTableWidget* table) {
  struct Header {
    const char* text;
    int width;
  };
  const Header headers[ColumnCount] = {{"On", 34},    {"Label", 150},   {"Command", 280},
                                       {"Query", 50}, {"Delay ms", 70}, {"Expect (a|b)", 110},
                                       {"Skip", 44},  {"Result", 0}};
  table->setColumnCount(ColumnCount);
  for (int column = 0; column < ColumnCount; ++column) {
    table->setHorizontalHeaderItem(column, new QTableWidgetItem(headers[column].text));
    if (headers[column].width > 0) table->setColumnWidth(column, headers[column].width);
  }
  table->horizontalHeaderItem(ColSkip)->setToolTip(
      "Keep going when this step fails instead of stopping the phase");
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setStyleSheet(
      "QTableView { font-family: Arial; }QTableView::indicator {  width: 13px; height: 13px;  border: 1px "
      "solid "
      "#808080; border-radius: 2px;  background: #ffffff;}QTableView::indicator:checked {  background: "
      "#2d7d2d;  "
      "border: 1px solid #1d5d1d;}QTableView::indicator:disabled {  background: #e0e0e0; border: 1px solid "
      "#b0b0b0;}");
}

QTableWidgetItem* DsoFlowDlg::MakeCheckItem(bool checked, const QString& toolTip) {
  auto* item = new QTableWidgetItem();
  item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  item->setToolTip(toolTip);
  return item;
}

namespace {

QTableWidgetItem* makeResultItem() {
  auto* item = new QTableWidgetItem();
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

QTableWidget* DsoFlowDlg::tableOfPhase(int phase) const {
  if (phase == DsoFlowWaitCapture) return twWait_;
  if (phase == DsoFlowReadData) return twRead_;
  return twInit_;
}

int DsoFlowDlg::currentPhase() const {
  const int tab = tabPhases_->currentIndex();
  return tab >= 0 && tab < DsoFlow::kPhaseCount ? tab : 0;
}

int DsoFlowDlg::selectedBrand() const { return cbBrand_->currentData().toInt(); }

bool DsoFlowDlg::IsConnected() const { return transport_ && transport_->IsOpen(); }

void DsoFlowDlg::FillInterfaces(int brand) {
  const QSignalBlocker blocker(cbInterface_);
  cbInterface_->clear();
  const DsoBrandInfo* row = FindDsoBrand(brand);
  for (const InterfaceChoice& choice : kInterfaces)
    if (!row || allowsKind(*row, choice.kind)) cbInterface_->addItem(choice.text, choice.kind);
  const int found = cbInterface_->findData(ResolveConnectionKind(brand, context_.connection.kind));
  cbInterface_->setCurrentIndex(found >= 0 ? found : 0);
  const int* ip = context_.connection.ipv4;
  const QString address = QString("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
  if (edAddress_->text().isEmpty() && address != "0.0.0.0") edAddress_->setText(address);
  const int kind = cbInterface_->currentData().toInt();
  edAddress_->setEnabled(kind == 2 || kind == 3);
}

void DsoFlowDlg::FillModelLines(int brand) {
  filling_ = true;
  cbVariant_->clear();
  const bool has = HasVariants(brand);
  int count = 0;
  const DsoVariantInfo* rows = has ? VariantTable(brand, &count) : nullptr;
  cbVariant_->setVisible(has);
  lbVariantCaption_->setVisible(has);
  for (int i = 0; rows && i < count; ++i) {
    cbVariant_->addItem(rows[i].label, rows[i].value);
    cbVariant_->setItemData(i, QString(rows[i].description), Qt::ToolTipRole);
  }
  const int found = cbVariant_->findData(StoredVariant(brand));
  cbVariant_->setCurrentIndex(found >= 0 ? found : 0);
  filling_ = false;
}

void DsoFlowDlg::FillVisaRuntimes(int brand) {
  filling_ = true;
  cbVisa_->clear();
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
  const QString stored = StoredVisaLibrary(brand).trimmed();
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
  filling_ = false;
}

QString DsoFlowDlg::SelectedVisaLibrary() const {
  const int index = cbVisa_->currentIndex();
  if (index >= 0 && cbVisa_->currentText() == cbVisa_->itemText(index))
    return cbVisa_->itemData(index).toString().trimmed();
  return cbVisa_->currentText().trimmed();
}

void DsoFlowDlg::LoadFlowForBrand(int brand) {
  const unsigned key = static_cast<unsigned>(brand);
  QString error;
  DsoFlow stored;
  if (edits_.contains(key)) {
    flow_ = edits_.value(key);
    LogNote("Using the unsaved edits made here for this brand.");
  } else if (LoadStoredFlow(brand, stored, error)) {
    flow_ = stored;
    LogNote(QString("Loaded the last saved sequence: %1").arg(FlowFilePath(brand)));
  } else {
    flow_ = BuiltInFlow(brand);
    if (StoredFlowExists(brand))
      LogError(QString("Stored sequence unusable (%1), using the built-in one.").arg(error));
    else
      LogNote("No saved sequence yet, using the built-in one.");
  }
  shownBrand_ = key;
  flow_.brand = brand;
  FillTables();
}

void DsoFlowDlg::FillTable(int phase) {
  QTableWidget* table = tableOfPhase(phase);
  const QList<DsoFlowStep>& steps = flow_.Phase(phase);
  table->setRowCount(steps.size());
  for (int row = 0; row < steps.size(); ++row) {
    const DsoFlowStep& step = steps[row];
    table->setItem(row, ColOn, MakeCheckItem(step.enabled, kSendTip));
    table->setItem(row, ColLabel, new QTableWidgetItem(step.label));
    table->setItem(row, ColCommand, new QTableWidgetItem(step.command));
    table->setItem(row, ColQuery, MakeCheckItem(step.query, kQueryTip));
    table->setItem(row, ColDelay, new QTableWidgetItem(QString::number(step.delayMs)));
    table->setItem(row, ColExpect, new QTableWidgetItem(step.expect));
    table->setItem(row, ColSkip, MakeCheckItem(step.allowSkip, kSkipTip));
    table->setItem(row, ColResult, makeResultItem());
  }
}

void DsoFlowDlg::FillTables() {
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) FillTable(phase);
}

void DsoFlowDlg::ReadTable(int phase) {
  const QTableWidget* table = tableOfPhase(phase);
  QList<DsoFlowStep>& steps = flow_.Phase(phase);
  steps.clear();
  for (int row = 0; row < table->rowCount(); ++row) {
    DsoFlowStep step;
    step.command = cellText(table, row, ColCommand);
    if (step.command.isEmpty()) continue;
    step.enabled = isChecked(table, row, ColOn, true);
    step.label = cellText(table, row, ColLabel);
    step.query = isChecked(table, row, ColQuery, false);
    bool ok = false;
    const int delay = cellText(table, row, ColDelay).toInt(&ok);
    step.delayMs = ok && delay > 0 ? delay : 0;
    step.expect = cellText(table, row, ColExpect);
    step.allowSkip = isChecked(table, row, ColSkip, false);
    steps.append(step);
  }
}

void DsoFlowDlg::ReadTables() {
  // Rows without a command drop out of the flow; the tables are redrawn so
  // that row n stays step n, and the current row follows its step.
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) {
    QTableWidget* table = tableOfPhase(phase);
    const int current = table->currentRow();
    int mapped = -1;
    for (int row = 0, kept = 0; row < table->rowCount(); ++row) {
      if (cellText(table, row, ColCommand).isEmpty()) continue;
      if (row == current) mapped = kept;
      ++kept;
    }
    const int column = std::max(0, table->currentColumn());
    ReadTable(phase);
    FillTable(phase);
    if (mapped >= 0)
      table->setCurrentCell(mapped, column);
    else
      table->setCurrentCell(-1, -1);
  }
}

void DsoFlowDlg::StashEdits() {
  ReadTables();
  flow_.brand = static_cast<int32_t>(shownBrand_);
  edits_.insert(shownBrand_, flow_);
}

void DsoFlowDlg::LogLine(const QString& text) { appendLog(text); }
void DsoFlowDlg::LogNote(const QString& text) { appendLog("--   " + text); }
void DsoFlowDlg::LogError(const QString& text) { appendLog("**   " + text); }

void DsoFlowDlg::appendLog(const QString& text) {
  teLog_->appendPlainText(QTime::currentTime().toString("hh:mm:ss.zzz") + "  " + text);
}

void DsoFlowDlg::onBrandChanged(int index) {
  if (filling_ || index < 0) return;
  const int brand = cbBrand_->itemData(index).toInt();
  if (transport_) {
    LogNote("Brand changed, disconnecting.");
    onDisconnect();
  }
  StashEdits();
  context_.brand = brand;
  FillInterfaces(brand);
  FillModelLines(brand);
  FillVisaRuntimes(brand);
  LoadFlowForBrand(brand);
  UpdateConnectionState();
  LogNote(QString("Brand is now %1.").arg(cbBrand_->itemText(index)));
}

void DsoFlowDlg::onVariantChanged() {
  if (filling_) return;
  const int variant = cbVariant_->currentData().toInt();
  StoreVariant(selectedBrand(), variant);
  ReadTables();
  ApplyVariant(flow_, variant);
  FillTables();
  LogNote(QString("Model line: %1").arg(VariantLabel(variant)));
  StashEdits();
}

void DsoFlowDlg::onVisaChanged() {
  if (filling_) return;
  const QString library = SelectedVisaLibrary();
  StoreVisaLibrary(selectedBrand(), library);
  if (transport_) {
    LogNote("VISA runtime changed, disconnecting.");
    onDisconnect();
  }
  LogNote(library.isEmpty() ? QString("VISA runtime: automatic (brand default).")
                            : QString("VISA runtime: %1").arg(library));
}

void DsoFlowDlg::onInterfaceChanged() {
  const int kind = cbInterface_->currentData().toInt();
  edAddress_->setEnabled(kind == 2 || kind == 3);
}

void DsoFlowDlg::onLoadBuiltIn() {
  const auto answer =
      QMessageBox::question(this, "Load Built-in", "Replace the whole flow with the built-in sequence?",
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  const int brand = selectedBrand();
  flow_ = BuiltInFlow(brand);
  shownBrand_ = static_cast<unsigned>(brand);
  FillTables();
  LogNote("Built-in sequence loaded.");
  StashEdits();
}

void DsoFlowDlg::onAddStep() {
  QTableWidget* table = tableOfPhase(tabPhases_->currentIndex());
  const int current = table->currentRow();
  const int row = current >= 0 ? current + 1 : table->rowCount();
  table->insertRow(row);
  table->setItem(row, ColOn, MakeCheckItem(true, kSendTip));
  table->setItem(row, ColLabel, new QTableWidgetItem());
  table->setItem(row, ColCommand, new QTableWidgetItem());
  table->setItem(row, ColQuery, MakeCheckItem(false, kQueryTip));
  table->setItem(row, ColDelay, new QTableWidgetItem("100"));
  table->setItem(row, ColExpect, new QTableWidgetItem());
  table->setItem(row, ColSkip, MakeCheckItem(false, kSkipTip));
  table->setItem(row, ColResult, makeResultItem());
  table->setCurrentCell(row, ColCommand);
  table->editItem(table->item(row, ColCommand));
}

void DsoFlowDlg::onRemoveStep() {
  QTableWidget* table = tableOfPhase(tabPhases_->currentIndex());
  const int row = table->currentRow();
  if (row >= 0) table->removeRow(row);
}

void DsoFlowDlg::onMoveUp() { MoveStep(-1); }
void DsoFlowDlg::onMoveDown() { MoveStep(+1); }

void DsoFlowDlg::MoveStep(int delta) {
  const int phase = currentPhase();
  QTableWidget* table = tableOfPhase(phase);
  if (table->currentRow() < 0) return;
  const int target = table->currentRow() + delta;
  if (target < 0 || target >= table->rowCount()) return;
  ReadTables();
  // The redraw may have dropped rows without a command; move the step the
  // current row now shows.
  const int r = table->currentRow();
  const int t = r + delta;
  QList<DsoFlowStep>& steps = flow_.Phase(phase);
  if (r < 0 || t < 0 || r >= steps.size() || t >= steps.size()) return;
  steps.swapItemsAt(r, t);
  FillTable(phase);
  table->setCurrentCell(t, ColCommand);
}

void DsoFlowDlg::onClearLog() { teLog_->clear(); }

void DsoFlowDlg::onImport() {
  const QString title = "Import VISA Flow";
  const QString path = QFileDialog::getOpenFileName(this, title, GetWorkingDirectory(),
                                                    "Flow files (*.json);;All files (*.*)");
  if (path.isEmpty()) return;
  DsoFlow imported;
  QString error;
  if (!ReadFlowFile(imported, path, error)) {
    QMessageBox::warning(this, title, error, QMessageBox::Ok);
    LogError(QString("Import failed: %1").arg(error));
    return;
  }
  flow_ = imported;
  const int listed = cbBrand_->findData(imported.brand);
  if (listed >= 0) {
    filling_ = true;
    cbBrand_->setCurrentIndex(listed);
    filling_ = false;
    context_.brand = imported.brand;
  }
  shownBrand_ = static_cast<unsigned>(imported.brand);
  FillTables();
  LogLine(QString("Imported: %1").arg(path));
  StashEdits();
}

void DsoFlowDlg::onExport() {
  const QString title = "Export VISA Flow";
  ReadTables();
  if (flow_.IsEmpty()) {
    QMessageBox::warning(this, title, "The flow is empty, nothing to export.", QMessageBox::Ok);
    return;
  }
  const int brand = selectedBrand();
  flow_.brand = brand;
  const QString path = QFileDialog::getSaveFileName(
      this, title, GetWorkingDirectory() + FlowExportFileName(brand), "Flow files (*.json);;All files (*.*)");
  if (path.isEmpty()) return;
  QString error;
  if (WriteFlowFile(flow_, path, error)) {
    LogLine(QString("Exported: %1").arg(path));
  } else {
    QMessageBox::warning(this, title, error, QMessageBox::Ok);
    LogError(QString("Export failed: %1").arg(error));
  }
}

void DsoFlowDlg::onAccept() {
  StashEdits();
  for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
    QString error;
    if (!it.value().SaveStored(error)) {
      LogError(QString("Could not save the sequence: %1").arg(error));
      QMessageBox::warning(this, "VISA Flow Editor", "Could not save the sequence for this brand:\n" + error,
                           QMessageBox::Ok);
      return;
    }
    LogLine(QString("Saved: %1").arg(FlowFilePath(static_cast<int>(it.key()))));
  }
  accept();
}

}  // namespace DsoStackV2
