#include "pa/i3c/I3CSetDlg.h"

#include "pa/framework/PAProtocolLookups.h"
#include "pa/i3c/cI3CParam.h"
#include "pa/widgets/cChannelWidget.h"
#include "trigger/i3c/I3C_SingleTrigDlg.h"
#include "trigger/pattern/BitPattern.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QtEndian>

#include <cstring>

using namespace I3CSettingsRecord;

namespace {

QCheckBox* Box(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

I3CSetDlg::I3CSetDlg(cI3CParam* param, QWidget* parent) : param_(param) {
  setParent(parent);
  workFolder = GetPAWorkFolder();
  reportError = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  quint8* r = param_->Record();
  param_->SetInt(kRateIndexAt, 2);
  const bool fixed = r[kFixedPinsAt] != 0;
  channelWidget = new cChannelWidget;
  m_ChannelGridLayout->addWidget(channelWidget, 0, 0);
  channelWidget->Setup(ProtocolChannelCount(kProtocolId), 2, 6, thresholdWidget, fixed, false);
  channelWidget->SetVersionText(QStringLiteral("MIPI I3C Ver. 1.2"));
  channelWidget->SetChannelName(0, tr("SCL"));
  channelWidget->SetChannelName(1, tr("SDA"));
  channelWidget->SetChannel(0, fixed ? 0 : param_->Int(kChannelAAt));
  channelWidget->SetChannel(1, fixed ? 1 : param_->Int(kChannelBAt));
  m_ThresGridLayout->addWidget(thresholdWidget, 0, 0);
  thresholdWidget->SetWidgetEnabled(!fixed);
  thresholdWidget->SetThreshold(qFromLittleEndian<quint16>(r + kThresholdAAt));
  for (int i = 0; i < 6; ++i) ckTE[i]->setChecked(r[kTrigTE0At + i] != 0);
  ckCRCErr->setChecked(r[kTrigDdrCrcAt] != 0);
  ckParityErr->setChecked(r[kTrigDdrParityAt] != 0);
  ckPreambleErr->setChecked(r[kTrigDdrPreambleAt] != 0);
  ckReadDdrNack->setChecked(r[kTrigReadNackAt] != 0);
  const bool packet = r[kTrigI3CPacketAt] != 0;
  ckI3Cpacket->setChecked(packet);
  bnI3Cpacket->setEnabled(packet);
  bnI3Cpacket->setText(packet ? PacketCaption(r + kPacketTriggerAt) : QStringLiteral("..."));
  cbStartup->setCurrentIndex(qBound(0, param_->Int(kStartupModeAt), 4));
  ConnectChildWidgets(this);
  LoadAddressFile();
}

I3CSetDlg::~I3CSetDlg() {
  // The threshold widget belongs to the base, which deletes it.
  if (thresholdWidget) thresholdWidget->setParent(nullptr);
}

QString I3CSetDlg::PacketCaption(const quint8* packetTrigger) {
  const int value = packetTrigger[2];
  const int mask = packetTrigger[5];
  if (mask == 0) return QStringLiteral("CMD:Any");
  BitPattern pattern{};
  pattern.bitCount = 8;
  for (int bit = 7; bit >= 0; --bit)
    pattern.bits[7 - bit] = ((mask >> bit) & 1) ? (((value >> bit) & 1) ? '1' : '0') : 'X';
  char text[BitPattern::kMaxBits + 2] = {};
  BitPatternToText(pattern, text, 16);
  return QStringLiteral("CMD:") + QString::fromLatin1(text);
}

void I3CSetDlg::BuildForm() {
  setObjectName(QStringLiteral("I3CSetDlg"));
  resize(800, 640);
  setFont(QFont(QStringLiteral("Arial"), 10));
  setWindowTitle(QStringLiteral("Form"));
  auto* channelArea = new QWidget(this);
  channelArea->setObjectName(QStringLiteral("gridLayoutWidget_2"));
  channelArea->setGeometry(10, 10, 701, 291);
  m_ChannelGridLayout = new QGridLayout(channelArea);
  m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
  m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);

  gbTrigOn = new QGroupBox(tr("Trigger On"), this);
  gbTrigOn->setObjectName(QStringLiteral("gbTrigOn"));
  gbTrigOn->setGeometry(190, 300, 511, 101);
  triggerTabWidget = new QTabWidget(gbTrigOn);
  triggerTabWidget->setObjectName(QStringLiteral("triggerTabWidget"));
  triggerTabWidget->setUsesScrollButtons(false);
  (new QHBoxLayout(gbTrigOn))->addWidget(triggerTabWidget);
  auto* sdr = new QWidget;
  sdr->setObjectName(QStringLiteral("sdrErrorTab"));
  auto* sdrRow = new QHBoxLayout(sdr);
  static const char* const kTeNames[6] = {"ckTE0", "ckTE1", "ckTE2", "ckTE3", "ckTE4", "ckTE5"};
  for (int i = 0; i < 6; ++i) {
    ckTE[i] = Box(sdr, kTeNames[i], QStringLiteral("TE%1").arg(i));
    sdrRow->addWidget(ckTE[i]);
  }
  triggerTabWidget->addTab(sdr, tr("SDR Error"));
  auto* hdr = new QWidget;
  hdr->setObjectName(QStringLiteral("hdrErrorTab"));
  auto* hdrRow = new QHBoxLayout(hdr);
  ckCRCErr = Box(hdr, "ckCRCErr", tr("CRC"));
  ckParityErr = Box(hdr, "ckParityErr", tr("Parity"));
  ckPreambleErr = Box(hdr, "ckPreambleErr", tr("Preamble"));
  ckReadDdrNack = Box(hdr, "ckReadDdrNack", tr("Read NACK"));
  for (QCheckBox* b : {ckCRCErr, ckParityErr, ckPreambleErr, ckReadDdrNack}) hdrRow->addWidget(b);
  triggerTabWidget->addTab(hdr, tr("HDR-DDR Error"));
  auto* packet = new QWidget;
  packet->setObjectName(QStringLiteral("packetTriggerTab"));
  auto* packetRow = new QHBoxLayout(packet);
  ckI3Cpacket = Box(packet, "ckI3Cpacket", tr("I3C Packet"));
  bnI3Cpacket =
      new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BN_ADV.png")), QStringLiteral("..."), packet);
  bnI3Cpacket->setObjectName(QStringLiteral("bnI3Cpacket"));
  bnI3Cpacket->setFixedHeight(21);
  packetRow->addWidget(ckI3Cpacket);
  packetRow->addWidget(bnI3Cpacket);
  packetRow->addStretch();
  triggerTabWidget->addTab(packet, tr("Packet"));
  triggerTabWidget->setCurrentIndex(2);

  auto* startup = new QGroupBox(tr("Startup Mode"), this);
  startup->setObjectName(QStringLiteral("groupBox"));
  startup->setGeometry(4, 300, 185, 101);
  cbStartup = new QComboBox(startup);
  cbStartup->setObjectName(QStringLiteral("cbStartup"));
  cbStartup->addItems({tr("I3C SDR Mode"), tr("I2C Mode"), tr("I3C HDR-DDR mode"), tr("I3C HDR-TSP mode"),
                       tr("I3C HDR-TSL mode")});
  (new QHBoxLayout(startup))->addWidget(cbStartup);

  auto* addressArea = new QWidget(this);
  addressArea->setObjectName(QStringLiteral("gridLayoutWidget"));
  addressArea->setGeometry(190, 410, 511, 111);
  auto* glStaticAddr = new QGridLayout(addressArea);
  glStaticAddr->setObjectName(QStringLiteral("glStaticAddr"));
  glStaticAddr->setContentsMargins(0, 0, 0, 0);
  BuildAddressList(glStaticAddr);
  btnSelectAll = new QPushButton(tr("Select All"), addressArea);
  btnSelectAll->setObjectName(QStringLiteral("btnSelectAllI2C"));
  btnSelectAll->setGeometry(350, -2, 80, 23);
  btnClearAll = new QPushButton(tr("Clear All"), addressArea);
  btnClearAll->setObjectName(QStringLiteral("btnClearAllI2C"));
  btnClearAll->setGeometry(435, -2, 80, 23);

  auto* thresholdArea = new QWidget(this);
  thresholdArea->setObjectName(QStringLiteral("gridLayoutWidget_3"));
  thresholdArea->setGeometry(10, 520, 701, 101);
  auto* bottom = new QGridLayout(thresholdArea);
  bottom->setObjectName(QStringLiteral("gridLayout"));
  bottom->setContentsMargins(0, 0, 0, 0);
  m_ThresGridLayout = new QGridLayout;
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  bottom->addLayout(m_ThresGridLayout, 0, 0);
  auto* voltDetect = new QGridLayout;
  voltDetect->setObjectName(QStringLiteral("gridLayout_VoltDetect"));
  bottom->addLayout(voltDetect, 0, 1);
  bottom->setColumnStretch(0, 7);
  bottom->setColumnStretch(1, 1);

  connect(ckI3Cpacket, &QCheckBox::clicked, this, &I3CSetDlg::on_ckI3Cpacket_clicked);
  connect(bnI3Cpacket, &QPushButton::clicked, this, &I3CSetDlg::on_bnI3Cpacket_clicked);
  connect(btnSelectAll, &QPushButton::clicked, this, &I3CSetDlg::on_btnSelectAllI2C_clicked);
  connect(btnClearAll, &QPushButton::clicked, this, &I3CSetDlg::on_btnClearAllI2C_clicked);
}

void I3CSetDlg::BuildAddressList(QGridLayout* container) {
  container->addWidget(new QLabel(tr("Static Address List:")), 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  grid->setSpacing(1);
  grid->setContentsMargins(5, 5, 5, 5);
  for (int address = 0x08; address <= 0x77; ++address) {
    auto* box =
        new QCheckBox(QString::number(address, 16).rightJustified(2, QLatin1Char('0')).toUpper(), inner);
    box->setProperty("address", address);
    const int k = address - 0x08;
    grid->addWidget(box, k / 8, k % 8);
    addressBoxes.append(box);
  }
  scroll->setWidget(inner);
  container->addWidget(scroll, 1, 0);
}

void I3CSetDlg::LoadAddressFile() {
  if (workFolder.isEmpty()) return;
  QFile file(QDir(workFolder).filePath(QString::fromLatin1(cI3CParam::kStaticAddressFile)));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  for (char c : bytes) {
    const int value = quint8(c);
    if (value & 0x80) continue;
    for (QCheckBox* box : addressBoxes)
      if (box->property("address").toInt() == value) box->setChecked(true);
  }
}

bool I3CSetDlg::WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = QDir(workFolder).filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) return true;
  if (reportError) reportError(tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
  return false;
}

void I3CSetDlg::SettingDefault() {
  channelWidget->SelectExtPort(false);
  channelWidget->SetChannel(0, 0);
  channelWidget->SetChannel(1, 1);
  thresholdWidget->SetThreshold(900);
  thresholdWidget->SetWidgetEnabled(true);
  cbStartup->setCurrentIndex(0);
}

void I3CSetDlg::SettingOK() {
  StopDataRateDetection();
  quint8* r = param_->Record();
  const bool fixed = channelWidget->IsExtPortSelected();
  r[kFixedPinsAt] = fixed ? 1 : 0;
  const int scl = qBound(0, channelWidget->GetChannel(0), 63);
  const int sda = qBound(0, channelWidget->GetChannel(1), 63);
  param_->SetInt(kChannelAAt, scl);
  param_->SetInt(kChannelBAt, sda);
  if (fixed) {
    qToLittleEndian<quint16>(0xC000, r + kChannelMask16At);
  } else {
    // Channels 32 and above need the whole 64-bit mask.
    qToLittleEndian<quint64>(quint64(1) << scl | quint64(1) << sda, r + kChannelMaskAt);
    qToLittleEndian<quint64>(0, r + kChannelMask2At);
  }
  const quint16 threshold = quint16(thresholdWidget->GetThreshold());
  qToLittleEndian(threshold, r + kThresholdAAt);
  qToLittleEndian(threshold, r + kThresholdBAt);
  r[kTrigI3CPacketAt] = ckI3Cpacket->isChecked() ? 1 : 0;
  for (int i = 0; i < 6; ++i) r[kTrigTE0At + i] = ckTE[i]->isChecked() ? 1 : 0;
  r[kTrigDdrCrcAt] = ckCRCErr->isChecked() ? 1 : 0;
  r[kTrigDdrParityAt] = ckParityErr->isChecked() ? 1 : 0;
  r[kTrigDdrPreambleAt] = ckPreambleErr->isChecked() ? 1 : 0;
  r[kTrigReadNackAt] = ckReadDdrNack->isChecked() ? 1 : 0;
  param_->SetInt(kStartupModeAt, cbStartup->currentIndex());
  param_->SetInt(kRateIndexAt, 2);
  param_->SetSampleRate(cI3CParam::kRates[2]);
  param_->SetInt(kReserved408At, 5);
  r[kCaptureOptionsAt] &= quint8(~0x40);
  if (workFolder.isEmpty()) return;
  WriteFile(QStringLiteral("I3C_StatAddr.bin"),
            QByteArray(reinterpret_cast<const char*>(r + kStatAddrBlockAt), kStatAddrBlockBytes));
  if (addressBoxes.isEmpty()) return;
  QByteArray addresses;
  for (QCheckBox* box : addressBoxes)
    if (box->isChecked()) addresses.append(char(box->property("address").toInt()));
  WriteFile(QString::fromLatin1(cI3CParam::kStaticAddressFile), addresses);
}

void I3CSetDlg::on_ckI3Cpacket_clicked(bool checked) {
  bnI3Cpacket->setEnabled(checked);
  if (checked)
    on_bnI3Cpacket_clicked();
  else
    bnI3Cpacket->setText(QStringLiteral("..."));
}

void I3CSetDlg::on_bnI3Cpacket_clicked() {
  quint8* r = param_->Record();
  quint8 ext[I3C_SingleTrigDlg::kExtSize] = {};
  I3C_SingleTrigDlg dialog(r + kPacketTriggerAt, ext, this);
  dialog.setWindowTitle(tr("MIPI I3C Trigger Settings"));
  if (dialog.exec() != QDialog::Accepted) return;
  std::memcpy(r + kPacketTriggerAt, dialog.condBlock, kPacketTriggerBytes);
  bnI3Cpacket->setText(PacketCaption(r + kPacketTriggerAt));
  r[kPacketTriggerSetAt] = 1;
  ckI3Cpacket->setChecked(true);
  bnI3Cpacket->setEnabled(true);
}

void I3CSetDlg::on_btnSelectAllI2C_clicked() {
  for (QCheckBox* box : addressBoxes) box->setChecked(true);
}

void I3CSetDlg::on_btnClearAllI2C_clicked() {
  for (QCheckBox* box : addressBoxes) box->setChecked(false);
}
