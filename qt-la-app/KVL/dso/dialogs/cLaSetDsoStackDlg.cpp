#include "dso/dialogs/cLaSetDsoStackDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include "core/WorkDirectories.h"
#include "dso/dialogs/DsoDialogResources.h"
#include "dso/dialogs/DsoStackRouteDlg.h"
#include "dso/legacy/LegacyStackDsos.h"
#include "dso/link/CurrentStackDso.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/DsoStackSession.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/StackDso.h"

namespace {

struct BrandRow {
  int code;
  const char* text;
  bool selectable;  // the connection type can be chosen
  bool tcpDefault;
};

const BrandRow kBrands[] = {
    {0, "Emulation", false, false}, {1, "Telvo", false, false},         {2, "Agilent", true, false},
    {3, "GwInstek", false, false},  {4, "HAMEG", true, false},          {5, "Keysight", true, false},
    {6, "LeCroy", true, false},     {7, "Rohde & Schwarz", true, true}, {8, "Tektronix", true, false},
};

const BrandRow* brandRow(int code) {
  for (const BrandRow& row : kBrands)
    if (row.code == code) return &row;
  return nullptr;
}

const char kLegacyTip[] = "Only the generic DSO Stack reads this. Switch with Advanced Settings to use it.";

QString digitsOnly(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  return digits;
}

}  // namespace

cLaSetDsoStackDlg::cLaSetDsoStackDlg(const DsoStackSettings& settings, QWidget* parent) : QDialog(parent) {
  buildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setStyleSheet("QDialog#cLaSetDsoStackDlg * { font-family: Arial; }");
  for (const BrandRow& row : kBrands) cbDSOBrand_->addItem(row.text, row.code);
  settings_ = settings;
  if (!settings_.connected) {
    settings_ = DsoStackSettings();
    settings_.brand = 0;
    settings_.interface = 255;
    settings_.spareNumber = 65000;
  }
  QMetaObject::connectSlotsByName(this);
  applyBrand(settings_.brand, settings_.connected);
  routeSwitched_ = false;
}

void cLaSetDsoStackDlg::buildForm() {
  InitDsoDialogResources();
  setObjectName("cLaSetDsoStackDlg");
  setWindowTitle("Stack External DSO Settings");
  setWindowIcon(QIcon(":/icon/res/OtherDSO.png"));
  setFont(QFont("Arial", 10));
  resize(492, 460);
  auto* layout = new QVBoxLayout(this);

  auto* gbSelectDSO = new QGroupBox("Select the DSO", this);
  gbSelectDSO->setObjectName("gbSelectDSO");
  auto* selectLayout = new QHBoxLayout(gbSelectDSO);
  auto* picture = new QLabel(gbSelectDSO);
  picture->setObjectName("label");
  picture->setFont(QFont("Arial", 9));
  picture->setPixmap(QPixmap(":/icon/res/OtherDSO.png"));
  auto* brandCaption = new QLabel("Select DSO Brand", gbSelectDSO);
  brandCaption->setObjectName("label_3");
  cbDSOBrand_ = new QComboBox(gbSelectDSO);
  cbDSOBrand_->setObjectName("cbDSOBrand");
  bnDsoStackRoute_ = new QPushButton(QIcon(":/icon/res/XWT_Option.png"), "Advanced Settings", gbSelectDSO);
  bnDsoStackRoute_->setObjectName("bnDsoStackRoute");
  bnDsoStackRoute_->setMinimumSize(44, 30);
  bnDsoStackRoute_->setToolTip("Switch between the dedicated and generic DSO Stack");
  selectLayout->addWidget(picture);
  selectLayout->addWidget(brandCaption);
  selectLayout->addWidget(cbDSOBrand_, 1);
  selectLayout->addWidget(bnDsoStackRoute_);
  layout->addWidget(gbSelectDSO);

  gpConnectionType_ = new QGroupBox("Connection Type", this);
  gpConnectionType_->setObjectName("gpConnectionType");
  auto* typeLayout = new QGridLayout(gpConnectionType_);
  rdUSB_ = new QRadioButton("USB", gpConnectionType_);
  rdUSB_->setObjectName("rdUSB");
  rdEthernet_ = new QRadioButton("TCP / IP", gpConnectionType_);
  rdEthernet_->setObjectName("rdEthernet");
  auto* ipCaption = new QLabel("Connect IP:", gpConnectionType_);
  ipCaption->setObjectName("label_4");
  auto* ipRow = new QHBoxLayout();
  const char* names[4] = {"ed1stIP", "ed2ndIP", "ed3rdIP", "ed4thIP"};
  const char* defaults[4] = {"192", "168", "1", "3"};
  const char* dots[3] = {"label_6", "label_5", "label_7"};
  for (int i = 0; i < 4; ++i) {
    ip_[i] = new QLineEdit(defaults[i], gpConnectionType_);
    ip_[i]->setObjectName(names[i]);
    ip_[i]->setAlignment(Qt::AlignCenter);
    ipRow->addWidget(ip_[i]);
    if (i < 3) {
      auto* dot = new QLabel(".", gpConnectionType_);
      dot->setObjectName(dots[i]);
      ipRow->addWidget(dot);
    }
  }
  typeLayout->addWidget(rdUSB_, 0, 0);
  typeLayout->addWidget(rdEthernet_, 0, 1);
  typeLayout->addWidget(ipCaption, 1, 0);
  typeLayout->addLayout(ipRow, 1, 1);
  layout->addWidget(gpConnectionType_);

  auto* statusRow = new QHBoxLayout();
  auto* statusCaption = new QLabel("Connection Status", this);
  statusCaption->setObjectName("label_8");
  lbDSOModel_ = new QLabel("Emulation", this);
  lbDSOModel_->setObjectName("lbDSOModel");
  lbDSOModel_->setMinimumHeight(29);
  lbDSOModel_->setAlignment(Qt::AlignCenter);
  bnDsoConnect_ = new QPushButton(QIcon(":/icon/res/XWT_Detect.png"), "Connect to External DSO", this);
  bnDsoConnect_->setObjectName("bnDsoConnect");
  bnDsoConnect_->setMinimumSize(80, 35);
  statusRow->addWidget(statusCaption);
  statusRow->addWidget(lbDSOModel_, 1);
  layout->addLayout(statusRow);
  layout->addWidget(bnDsoConnect_);

  auto* gbManualSettigs = new QGroupBox("Other Settings", this);
  gbManualSettigs->setObjectName("gbManualSettigs");
  auto* manualLayout = new QGridLayout(gbManualSettigs);
  lbDSOChannelsCaption_ = new QLabel("Channels", gbManualSettigs);
  lbDSOChannelsCaption_->setObjectName("lbDSOChannelsCaption");
  lbDSOChannelsCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sbDSOChannels_ = new QSpinBox(gbManualSettigs);
  sbDSOChannels_->setObjectName("sbDSOChannels");
  sbDSOChannels_->setRange(0, 8);
  sbDSOChannels_->setSpecialValueText("Auto");
  sbDSOChannels_->setToolTip(
      "How many analog channels to read. Auto counts them by querying the instrument; set a number when that "
      "count "
      "comes out wrong. After Test Connection the number the instrument reported is shown here too.");
  ckSampleFormatManual_ = new QCheckBox("Manual sample format", gbManualSettigs);
  ckSampleFormatManual_->setObjectName("ckSampleFormatManual");
  ckSampleFormatManual_->setToolTip(
      "Normally each brand's own handling decides whether the samples are signed: Tektronix and LeCroy ask "
      "for a "
      "signed encoding, Rohde & Schwarz and HAMEG ask for an unsigned one, and Keysight reads the answer "
      "back from "
      "the instrument. Check this only when that comes out wrong - the waveform is flipped vertically, or "
      "offset by "
      "half the screen.");
  cbSampleFormat_ = new QComboBox(gbManualSettigs);
  cbSampleFormat_->setObjectName("cbSampleFormat");
  cbSampleFormat_->addItems({"Unsigned", "Signed"});
  cbSampleFormat_->setEnabled(false);
  cbSampleFormat_->setToolTip(
      "Unsigned: the instrument sends 0..255 with mid-scale at 128. Signed: it sends -128..127 and the "
      "driver "
      "converts after reading. GW Instek is not affected - its samples are 16-bit.");
  manualLayout->addWidget(lbDSOChannelsCaption_, 0, 0);
  manualLayout->addWidget(sbDSOChannels_, 0, 1);
  manualLayout->addWidget(ckSampleFormatManual_, 1, 0);
  manualLayout->addWidget(cbSampleFormat_, 1, 1);
  layout->addWidget(gbManualSettigs);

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
}

QString cLaSetDsoStackDlg::StackIpFilePath() { return GetWorkingDirectory() + "Stack_IP.zqr"; }

int cLaSetDsoStackDlg::selectedBrand() const {
  const QVariant data = cbDSOBrand_->currentData();
  return data.isValid() ? data.toInt() : cbDSOBrand_->currentIndex();
}

int cLaSetDsoStackDlg::octet(int field) const { return ip_[field]->text().toInt() & 0xFF; }

void cLaSetDsoStackDlg::applyBrand(int brand, bool fromSettings) {
  int index = cbDSOBrand_->findData(brand);
  if (index < 0) index = brand;
  if (index != cbDSOBrand_->currentIndex()) {
    cbDSOBrand_->setCurrentIndex(index);
    // The brand-change slot has applied the brand from the settings.
    if (fromSettings) return;
  }
  updateChannelCountControls(brand);
  updateSampleFormatControls(brand);
  const BrandRow* row = brandRow(brand);
  gpConnectionType_->setEnabled(row && row->selectable);
  bnDsoConnect_->setEnabled(brand != 0);
  bool tcp = !rdUSB_->isChecked();
  if (fromSettings) {
    tcp = row && row->tcpDefault;
    lbDSOModel_->setText(settings_.modelText);
    for (int i = 0; i < 4; ++i) ip_[i]->setText(QString::number(settings_.address[i]));
  }
  rdEthernet_->setChecked(tcp);
  rdUSB_->setChecked(!tcp);
  for (QLineEdit* edit : ip_) edit->setEnabled(tcp);
  if (brand == 0)
    for (int i = 0; i < 4; ++i) {
      ip_[i]->setEnabled(false);
      ip_[i]->setText(QString::number(settings_.address[i]));
    }
}

void cLaSetDsoStackDlg::on_cbDSOBrand_currentIndexChanged(int index) {
  const QVariant data = cbDSOBrand_->itemData(index);
  applyBrand(data.isValid() ? data.toInt() : index, true);
}

void cLaSetDsoStackDlg::on_rdUSB_clicked() { applyBrand(selectedBrand(), false); }
void cLaSetDsoStackDlg::on_rdEthernet_clicked() { applyBrand(selectedBrand(), false); }

void cLaSetDsoStackDlg::updateChannelCountControls(int brand) {
  const bool generic = UseDsoStackV2();
  sbDSOChannels_->setEnabled(generic);
  lbDSOChannelsCaption_->setEnabled(generic);
  sbDSOChannels_->blockSignals(true);
  sbDSOChannels_->setValue(generic ? StoredFlowChannelCount(brand) : 0);
  sbDSOChannels_->blockSignals(false);
  sbDSOChannels_->setSuffix(QString());
  sbDSOChannels_->setSpecialValueText("Auto");
  if (!generic) sbDSOChannels_->setToolTip(kLegacyTip);
}

void cLaSetDsoStackDlg::updateSampleFormatControls(int brand) {
  const bool generic = UseDsoStackV2();
  const int format = generic ? StoredFlowSampleFormat(brand) : 0;
  ckSampleFormatManual_->setEnabled(generic);
  ckSampleFormatManual_->blockSignals(true);
  ckSampleFormatManual_->setChecked(format != 0);
  ckSampleFormatManual_->blockSignals(false);
  cbSampleFormat_->setCurrentIndex(format == 2 ? 1 : 0);
  cbSampleFormat_->setEnabled(generic && format != 0);
  if (!generic) ckSampleFormatManual_->setToolTip(kLegacyTip);
}

void cLaSetDsoStackDlg::on_ckSampleFormatManual_toggled(bool checked) {
  cbSampleFormat_->setEnabled(checked && UseDsoStackV2());
}

void cLaSetDsoStackDlg::showProbedChannels(int n) {
  if (n > 0) {
    sbDSOChannels_->setSuffix(QString("  (probed %1)").arg(n));
    sbDSOChannels_->setSpecialValueText(QString("Auto  (probed %1)").arg(n));
  } else {
    sbDSOChannels_->setSuffix(QString());
    sbDSOChannels_->setSpecialValueText("Auto");
  }
}

void cLaSetDsoStackDlg::octetEdited(int field, const QString& text) {
  const QString digits = digitsOnly(text);
  if (digits == text) return;
  if (field < 3 && text.endsWith('.')) {
    ip_[field]->setText(digits);
    ip_[field + 1]->setFocus();
    ip_[field + 1]->selectAll();
    return;
  }
  ip_[field]->setText(digits);
}

void cLaSetDsoStackDlg::on_ed1stIP_textEdited(const QString& text) { octetEdited(0, text); }
void cLaSetDsoStackDlg::on_ed2ndIP_textEdited(const QString& text) { octetEdited(1, text); }
void cLaSetDsoStackDlg::on_ed3rdIP_textEdited(const QString& text) { octetEdited(2, text); }
void cLaSetDsoStackDlg::on_ed4thIP_textEdited(const QString& text) { octetEdited(3, text); }

void cLaSetDsoStackDlg::LoadDsoStackSettings() {
  QFile file(StackIpFilePath());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // One short line; a longer file is not ours.
  const QString line = QString::fromLatin1(file.readLine(64)).trimmed();
  const QStringList parts = line.split('.');
  if (parts.size() != 4) return;
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (digitsOnly(parts[i]) != parts[i]) return;
    values[i] = parts[i].isEmpty() ? 0 : parts[i].toInt();
  }
  for (int i = 0; i < 4; ++i) settings_.address[i] = values[i];
}

bool cLaSetDsoStackDlg::testConnection() {
  const int brand = selectedBrand();
  return UseDsoStackV2() ? testGeneric(brand) : testLegacy(brand);
}

bool cLaSetDsoStackDlg::testGeneric(int brand) {
  if (brand == 0) return false;
  DsoOpenSettings open;
  open.brand = brand;
  open.spareNumber = settings_.spareNumber;
  for (int i = 0; i < 4; ++i) open.connection.ipv4[i] = octet(i);
  open.connection.kind = ResolveConnectionKind(brand, rdEthernet_->isChecked() ? 2 : 1);
  DsoStackSession session;
  if (session.Open(open)) {
    const int channels = session.ChannelCount();
    const int probed = session.ProbedChannelCount();
    const QString model = session.ModelName();
    session.Close();
    showProbedChannels(probed > 0 ? probed : channels);
    lbDSOModel_->setText(model);
    settings_.tested = true;
    settings_.channelCount = channels;
    settings_.modelText = model;
    return true;
  }
  const QString text = session.ErrorText();
  QMessageBox::warning(nullptr, "Stack", text.isEmpty() ? QString("Can't find the DSO!!") : text);
  lbDSOModel_->clear();
  sbDSOChannels_->setSuffix(QString());
  sbDSOChannels_->setSpecialValueText("Auto");
  return false;
}

bool cLaSetDsoStackDlg::testLegacy(int brand) {
  if (brand == 0) return false;
  StackDso* driver = CurrentStackDso();
  // The driver of the last test still answering is kept as it is.
  const bool reused = driver && CurrentStackDsoBrand() == brand && driver->CheckConnection();
  if (!reused) {
    ReplaceCurrentStackDso(CreateLegacyStackDso(brand), brand);
    driver = CurrentStackDso();
    quint32 address = 0;
    bool lan = false;
    if (brand != 1 && brand != 3) {
      for (int i = 0; i < 4; ++i) address |= (static_cast<quint32>(octet(i)) & 0xFF) << (8 * i);
      lan = rdEthernet_->isChecked();
    }
    if (!driver || !driver->ConnectIp(address, lan ? 1 : 0)) {
      const int error = driver ? driver->GetLastError() : 1;
      if (error == 2)
        QMessageBox::warning(nullptr, "Stack", "Can't find the VISA!!");
      else
        QMessageBox::warning(nullptr, "Stack", "Can't find the DSO!!");
      if (brand == 3 && error != 1) QMessageBox::warning(nullptr, "Stack", "Can't find the DSO!!");
      ReplaceCurrentStackDso(nullptr, 0);
      lbDSOModel_->clear();
      showProbedChannels(0);
      return false;
    }
  }
  QString model;
  driver->GetModelName(&model);
  int number = -1;
  if (!driver->GetModelNumber(&number)) number = -1;
  modelNumber_ = number;
  lbDSOModel_->setText(model);
  settings_.tested = true;
  settings_.channelCount = driver->GetChannelCount();
  settings_.modelText = model;
  showProbedChannels(settings_.channelCount);
  return true;
}

void cLaSetDsoStackDlg::on_bnDsoConnect_clicked() {
  if (!testConnection()) return;
  QFile file(StackIpFilePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QStringList octets;
  for (QLineEdit* edit : ip_) octets << edit->text();
  file.write(octets.join('.').toLatin1());
}

void cLaSetDsoStackDlg::on_okButton_clicked() {
  const int brand = selectedBrand();
  if (brand == 0) {
    settings_.connected = false;
    settings_.tested = false;
    settings_.brand = 0;
    ReplaceCurrentStackDso(nullptr, 0);
  }
  if (settings_.tested) {
    settings_.connected = true;
    settings_.modelText = lbDSOModel_->text();
    settings_.interface = rdUSB_->isChecked() ? 0 : 1;
    settings_.brand = brand;
    for (int i = 0; i < 4; ++i) settings_.address[i] = octet(i);
  }
  if (UseDsoStackV2()) {
    QString error;
    if (sbDSOChannels_->value() != StoredFlowChannelCount(brand)) {
      overridesChanged_ = true;
      if (!StoreFlowChannelCount(brand, sbDSOChannels_->value(), error))
        QMessageBox::warning(this, "Channel count",
                             QString("Could not save the channel count: %1").arg(error));
    }
    const int format = !ckSampleFormatManual_->isChecked() ? 0 : cbSampleFormat_->currentIndex() == 1 ? 2 : 1;
    if (format != StoredFlowSampleFormat(brand)) {
      overridesChanged_ = true;
      if (!StoreFlowSampleFormat(brand, format, error))
        QMessageBox::warning(this, "Sample format",
                             QString("Could not save the sample format: %1").arg(error));
    }
  }
  accept();
}

void cLaSetDsoStackDlg::on_cancelButton_clicked() { reject(); }

void cLaSetDsoStackDlg::on_bnDsoStackRoute_clicked() {
  DsoOpenSettings context;
  context.brand = settings_.brand;
  context.spareNumber = settings_.spareNumber;
  for (int i = 0; i < 4; ++i) context.connection.ipv4[i] = settings_.address[i];
  context.connection.kind = settings_.interface == 1 ? 2 : 1;
  DsoStackV2::DsoStackRouteDlg route(this);
  route.SetContext(context);
  if (route.exec() == QDialog::Accepted && route.RouteChanged()) {
    routeSwitched_ = true;
    reject();
  }
}
